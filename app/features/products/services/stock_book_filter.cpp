/*
 * Decides which products a stock book tab shows, in two ways that have to agree. One way tests
 * products in memory, either from scratch or among positions a search already found; the other
 * describes the same choice as a query. A change to a tab's rule in the in-memory tests therefore
 * needs its counterpart in the query. No state is kept, and the current time is passed in by the
 * caller.
 */
#include "stock_book_filter.h"

#include <cmath>

namespace tv::stock_book {

bool matchesSearch(const ProductModel& product, const QString& search)
{
    const QString q = search.trimmed().toLower();
    if (q.isEmpty())
        return true;
    if (product.name.toLower().contains(q))
        return true;
    // Walks pointers to the optional fields, so no text is copied just to be tested; an absent
    // field never matches.
    for (const std::optional<QString>* text : {&product.alternativeName, &product.barcode, &product.sku, &product.brandName,
                                                &product.rackLocation, &product.categoryName})
        if (*text && (*text)->toLower().contains(q))
            return true;
    return false;
}

namespace {

// The tab's and the category's tests, the search apart.
bool passes(const ProductModel& p, StockBookTab tab, const StockBookFilter& filter, const QDateTime& now)
{
    // With a category chosen, a product without one is dropped too, since an empty optional
    // differs from a set one.
    if (filter.category && p.categoryName != filter.category)
        return false;
    // Tests whether a threshold is present, not its value: a threshold of 0 is a real choice and
    // keeps products with 0 or less on hand.
    if (tab == StockBookTab::lowStock)
        return filter.threshold ? p.stockOnHand() <= *filter.threshold : p.isLowStock();
    if (tab == StockBookTab::expiring)
        return p.isExpired(now) || p.isExpiringSoon(now);
    return true;
}

} // namespace

QList<ProductModel> filtered(const QList<ProductModel>& products, StockBookTab tab, const StockBookFilter& filter, const QDateTime& now)
{
    QList<ProductModel> shown;
    for (const ProductModel& p : products)
        if (matchesSearch(p, filter.search) && passes(p, tab, filter, now))
            shown.append(p);
    return shown;
}

QList<int> positions(const QList<ProductModel>& products, const QList<int>& found, StockBookTab tab, const StockBookFilter& filter,
                     const QDateTime& now)
{
    QList<int> shown;
    shown.reserve(found.size());
    // Positions outside the list are passed over, so a search result that no longer fits a
    // shortened list cannot read past its end.
    for (int i : found)
        if (i >= 0 && i < products.size() && passes(products[i], tab, filter, now))
            shown.append(i);
    return shown;
}

StockBookQuery queryOf(StockBookTab tab, const StockBookFilter& filter, const QDateTime& now)
{
    StockBookQuery q;
    q.search = filter.search;
    q.scope = product_lookup::Scope::stockBook;
    q.category = filter.category;
    switch (tab) {
    case StockBookTab::allItems: q.list = StockList::all; break;
    case StockBookTab::lowStock:
        // The list kind has to carry the difference, because a chosen threshold of 0 and no
        // threshold both leave 0 in q.threshold.
        q.list = filter.threshold ? StockList::atOrUnder : StockList::lowStock;
        q.threshold = filter.threshold.value_or(0);
        break;
    case StockBookTab::expiring:
        q.list = StockList::expiring;
        // Integer division drops the seconds: 125000 ms becomes 2 × 60000 = 120000. Queries made
        // within one minute thus carry the same time.
        q.now = now.toMSecsSinceEpoch() / 60000 * 60000;
        break;
    }
    return q;
}

QString quantityText(double quantity)
{
    // The finite test comes first because infinity equals its own trunc and must not reach the
    // integer cast.
    if (std::isfinite(quantity) && quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'f', 2);
}

} // namespace tv::stock_book
