/*
 * Feeds profit cards to the pooled list from one of two sources: a stock page read in stretches,
 * or a list held by value. m_page decides which one counts, and null means the held list. Both
 * setters store everything before refill(), because the base class reads rows back through the
 * overrides here.
 */
#include "profit_card_list.h"

#include "profit_card.h"

#include "features/products/state/stock_book_page_notifier.h"

namespace tv {

ProfitCardList::ProfitCardList(QWidget* parent) : PooledCardList(parent)
{
    setObjectName("profitList");
    // Passes the rows in sight on to the page; held products need no such call.
    connect(this, &PooledCardList::rowsShown, this, [this](int first, int last) {
        if (m_page)
            m_page->show(first, last);
    });
}

void ProfitCardList::setPage(StockBookPageNotifier* page, QHash<QString, ProductSale> sold, QString symbol)
{
    m_page = page;
    m_products.clear();
    m_sold = std::move(sold);
    m_symbol = std::move(symbol);
    refill();
}

void ProfitCardList::setProducts(QList<ProductModel> products, QHash<QString, ProductSale> sold, QString symbol)
{
    m_page = nullptr;
    m_products = std::move(products);
    m_sold = std::move(sold);
    m_symbol = std::move(symbol);
    refill();
}

int ProfitCardList::productCount() const
{
    if (!m_page)
        return int(m_products.size());
    // Before the page has an answer the list counts as empty.
    return m_page->hasAnswer() ? m_page->total() : 0;
}

const ProductModel* ProfitCardList::productAt(int row) const
{
    if (m_page)
        return m_page->at(row);
    return row >= 0 && row < m_products.size() ? &m_products[row] : nullptr;
}

QString ProfitCardList::keyAt(int row) const
{
    const ProductModel* p = productAt(row);
    return p ? p->id : QString();
}

QWidget* ProfitCardList::makeCard(QWidget* parent)
{
    return new ProfitCard(parent);
}

void ProfitCardList::bindCard(QWidget* card, int row)
{
    // A row without a product leaves the card unbound here.
    if (const ProductModel* p = productAt(row))
        static_cast<ProfitCard*>(card)->bind(*p, m_sold, m_symbol);
}

} // namespace tv

#include "moc_profit_card_list.cpp"
