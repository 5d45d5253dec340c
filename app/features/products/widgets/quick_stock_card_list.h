#pragma once
// The scrolling list of the quick stock entry's cards, over a stretch of the products read from
// the file: only the cards in sight exist, bound to the products under the viewport as it
// scrolls, so a catalogue of a hundred thousand products costs a screenful of fields, not seven
// per product, and only the stretch around them is held.
#include "features/products/models/product_model.h"
#include "features/products/services/quick_stock_drafts.h"

#include "core/widgets/pooled_card_list.h"

namespace tv {

class QuickStockCard;
class StockBookPageNotifier;

class QuickStockCardList : public PooledCardList {
    Q_OBJECT
public:
    QuickStockCardList(const QuickStockDrafts& drafts, QWidget* parent = nullptr);

    // The rows are the page's (blank while their stretch is read), or none.
    void setPage(StockBookPageNotifier* page);
    // How many products the list has, and the one of a row when its stretch is held.
    int productCount() const;
    const ProductModel* productAt(int row) const;
    // The drafts changed elsewhere (a save): the cards in sight show them again.
    void rebind() { refill(); }
    // The card showing that product, or null when it is out of sight.
    QuickStockCard* cardFor(const QString& productId) const;

signals:
    void edited(const ProductModel& product, DraftField field, const QString& text);

protected:
    int rowCount() const override { return productCount(); }
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;

private:
    const QuickStockDrafts& m_drafts;
    StockBookPageNotifier* m_page = nullptr;
};

} // namespace tv
