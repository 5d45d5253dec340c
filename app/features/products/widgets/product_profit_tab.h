#pragma once
// The stock book's profit tab: the profit held in stock over all products, then per product its
// profit per unit, margin, what it sold on bills and profit held in stock. Computed afresh on
// every fill; nothing is stored. The products are a stretch of a stock page read from the file
// (the total one aggregate there), or a list set by value.
#include "features/products/data/product_sales_rows.h"
#include "features/products/state/products_state.h"

#include "core/providers/query_state.h"
#include "core/utils/money.h"

#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace tv {

class ProfitCardList;
class StockBookPageNotifier;

class ProductProfitTab : public QWidget {
    Q_OBJECT
public:
    explicit ProductProfitTab(QWidget* parent = nullptr);

    // sold: what each product sold on bills, none while it is read or when it could not be;
    // every product then shows 0 sold. search: the stock book's one search text, which this box
    // does not show.
    void fill(const ProductsState& products, const std::optional<QHash<QString, ProductSale>>& sold, const QString& symbol,
              const QString& search);
    // The products of the page (its query holds the search), the total as read.
    void fill(StockBookPageNotifier* page, const QueryState<Money>& total, const std::optional<QHash<QString, ProductSale>>& sold,
              const QString& symbol);

    QLineEdit* search() const { return m_search; }
    QLabel* totalLabel() const { return m_total; }
    // The products the list holds (of a page, the stretch read), in the store's order, and how
    // many it lists.
    QList<ProductModel> listed() const;
    int listedCount() const;
    ProfitCardList* cards() const { return m_cards; }

signals:
    void searchEdited(const QString& text);

private:
    void showTotal(std::optional<Money> total, const QString& symbol);

    QList<ProductModel> m_listed;
    StockBookPageNotifier* m_page = nullptr;
    QWidget* m_totalCard;
    QLabel* m_total;
    QLineEdit* m_search;
    QStackedWidget* m_states;
    QLabel* m_empty;
    QLabel* m_error;
    ProfitCardList* m_cards;
};

} // namespace tv
