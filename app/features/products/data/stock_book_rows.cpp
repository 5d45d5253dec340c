/*
 * Answers a stock list in two steps, a count of the passing products and then a read of the asked
 * stretch. Both statements share one FROM, one WHERE and the same leading binds, so the total and
 * the rows speak of the same products. The placeholders are positional: whoever adds a condition
 * must add its bind at the same point of the order.
 */
#include "stock_book_rows.h"

#include "features/products/data/product_rows.h"
#include "features/products/data/product_sql.h"

#include "core/offline/sqlite_connection.h"

namespace tv::stock_book_rows {

namespace {

// 31 days are 2,678,400,000 ms, more than a 32-bit int holds, so the LL on the first factor
// carries the whole product in 64 bits.
constexpr qint64 kExpiringWindowMs = 31LL * 24 * 60 * 60 * 1000;

const QByteArray kOnHand = "tv_on_hand(p.variations_json, p.stock_quantity)";

// The tab's own test, the search and category apart.
QByteArray listClause(const StockBookQuery& query, QVariantList& binds)
{
    switch (query.list) {
    case StockList::all: return {};
    case StockList::lowStock: return " AND " + lowStockTest();
    case StockList::atOrUnder: binds << query.threshold; return " AND " + kOnHand + " <= ?";
    case StockList::atOwnLevel: return " AND " + kOnHand + " <= coalesce(p.low_stock_threshold, 0)";
    case StockList::expiring:
        // The record's own reading of the stored time decides, on the few products that have one.
        binds << query.now + kExpiringWindowMs;
        return " AND p.expiry_date IS NOT NULL AND p.expiry_date <> '' AND tv_expires_before(p.expiry_date, ?) = 1";
    }
    return {};
}

} // namespace

QByteArray lowStockTest()
{
    return "lower(trim(coalesce(p.item_type, ''))) <> 'service' AND " + kOnHand + " <= coalesce(p.low_stock_threshold, 0)";
}

StockBookPage page(SqliteConnection& c, const QString& businessId, const StockBookQuery& query, int offset, int limit,
                   std::optional<qsizetype> knownTotal)
{
    product_sql::addTo(c);
    product_lookup::Matching m = product_lookup::matchingOf(businessId, {.text = query.search, .scope = query.scope});
    QByteArray where = m.where;
    if (query.category) {
        where += " AND p.category_name = ?";
        m.binds << *query.category;
    }
    where += listClause(query, m.binds);
    StockBookPage page;
    page.query = query;
    page.offset = offset;
    page.total = knownTotal ? *knownTotal : c.scalar("SELECT count(*) " + m.from + where, m.binds).toLongLong();
    // With 40 products passing, offset 40 has nothing left to read; a limit of 0 asks for the
    // total alone.
    if (limit <= 0 || offset >= page.total)
        return page;
    QVariantList binds = m.binds;
    binds << limit << offset;
    // Products of the same name are told apart by rowid, or neighbouring stretches could repeat
    // one and miss another.
    page.rows = product_rows::readRows(c, "SELECT p.* " + m.from + where + " ORDER BY p.name, p.rowid LIMIT ? OFFSET ?", binds);
    return page;
}

} // namespace tv::stock_book_rows
