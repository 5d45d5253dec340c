#pragma once
// The scrolling list of the quick stock entry's cards. Only the cards in sight exist: a small
// pool of them is bound to the products under the viewport as it scrolls, so a catalogue of a
// hundred thousand products costs a screenful of fields, not seven per product.
#include "features/products/models/product_model.h"
#include "features/products/services/quick_stock_drafts.h"

#include <QtWidgets/QAbstractScrollArea>

namespace tv {

class QuickStockCard;

class QuickStockCardList : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    QuickStockCardList(const QuickStockDrafts& drafts, QWidget* parent = nullptr);

    void setProducts(QList<ProductModel> products);
    const QList<ProductModel>& products() const { return m_products; }
    // The drafts changed elsewhere (a save): the cards in sight show them again.
    void rebind();
    // The card showing that product, or null when it is out of sight.
    QuickStockCard* cardFor(const QString& productId) const;
    // Brings the product's card into sight.
    void scrollToRow(int row);
    // The cards that exist now (in sight, or pooled for it).
    int cardCount() const { return int(m_pool.size()); }
    int cardHeight() const { return m_cardHeight; }

signals:
    void edited(const ProductModel& product, DraftField field, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QuickStockCard* makeCard();
    void measure();
    void placeCards();

    const QuickStockDrafts& m_drafts;
    QList<ProductModel> m_products;
    QList<QuickStockCard*> m_pool;
    int m_cardHeight = 0;
};

} // namespace tv
