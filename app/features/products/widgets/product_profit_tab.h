#pragma once
// The stock book's profit tab: the profit held in stock over all products, then per product its
// profit per unit, margin, what it sold on bills and profit held in stock. Computed afresh on
// every fill; nothing is stored.
#include "features/products/data/product_sales_rows.h"
#include "features/products/state/products_state.h"

#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace tv {

class ProductProfitTab : public QWidget {
    Q_OBJECT
public:
    explicit ProductProfitTab(QWidget* parent = nullptr);

    // sold: what each product sold on bills, none while it is read or when it could not be;
    // every product then shows 0 sold. search: the stock book's one search text, which this box
    // does not show.
    void fill(const ProductsState& products, const std::optional<QHash<QString, ProductSale>>& sold, const QString& symbol,
              const QString& search);

    QLineEdit* search() const { return m_search; }
    QLabel* totalLabel() const { return m_total; }
    // The products the list shows, in the store's order.
    const QList<ProductModel>& listed() const { return m_listed; }

signals:
    void searchEdited(const QString& text);

private:
    QWidget* productCard(const ProductModel& product, const QHash<QString, ProductSale>& sold, const QString& symbol);

    QList<ProductModel> m_listed;
    QWidget* m_totalCard;
    QLabel* m_total;
    QLineEdit* m_search;
    QStackedWidget* m_states;
    QLabel* m_empty;
    QLabel* m_error;
    QWidget* m_cards;
    QVBoxLayout* m_cardColumn;
};

} // namespace tv
