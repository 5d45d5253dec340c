/*
 * Shows quick stock cards over a page of products and passes their edits on. Rows in sight are
 * reported to the page, and cards are bound from the page and the shared drafts. Without a page,
 * or before its answer, there are no rows.
 */
#include "quick_stock_card_list.h"

#include "quick_stock_card.h"

#include "features/products/state/stock_book_page_notifier.h"

namespace tv {

// The drafts are kept by reference, so they must outlive this list.
QuickStockCardList::QuickStockCardList(const QuickStockDrafts& drafts, QWidget* parent) : PooledCardList(parent), m_drafts(drafts)
{
    setObjectName("quickStockList");
    connect(this, &PooledCardList::rowsShown, this, [this](int first, int last) {
        if (m_page)
            m_page->show(first, last);
    });
}

void QuickStockCardList::setPage(StockBookPageNotifier* page)
{
    m_page = page;
    refill();
}

int QuickStockCardList::productCount() const
{
    return m_page && m_page->hasAnswer() ? m_page->total() : 0;
}

const ProductModel* QuickStockCardList::productAt(int row) const
{
    return m_page ? m_page->at(row) : nullptr;
}

QString QuickStockCardList::keyAt(int row) const
{
    const ProductModel* p = productAt(row);
    return p ? p->id : QString();
}

QWidget* QuickStockCardList::makeCard(QWidget* parent)
{
    auto* card = new QuickStockCard(parent);
    // Connected once per card; the signal carries the product, so reuse needs no new connection.
    connect(card, &QuickStockCard::edited, this, &QuickStockCardList::edited);
    return card;
}

void QuickStockCardList::bindCard(QWidget* card, int row)
{
    if (const ProductModel* p = productAt(row))
        static_cast<QuickStockCard*>(card)->bind(*p, m_drafts);
}

QuickStockCard* QuickStockCardList::cardFor(const QString& productId) const
{
    // The cast holds because makeCard() creates nothing but QuickStockCard.
    return static_cast<QuickStockCard*>(shownCard(productId));
}

} // namespace tv

#include "moc_quick_stock_card_list.cpp"
