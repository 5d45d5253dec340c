#include "bill_book_rows.h"

#include "features/pos/services/report_cashier_name.h"

#include "core/offline/sqlite_connection.h"

#include <QtCore/QSet>

#include <algorithm>
#include <functional>

namespace tv::bill_book_rows {

namespace {

// invoice_bills::kLiveBill in the form of the index on (business_id, live, created_at), so a page
// and its counts read the index rather than the bills.
const QByteArray kFrom = " FROM invoices i WHERE i.business_id = ? AND (coalesce(i._sync_status, '') <> 'pending_delete') = 1";

// The search text taken literally: "%" and "_" typed match only themselves.
QString likePattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The filters as a condition with its binds, after kFrom.
struct Where {
    QByteArray sql;
    QVariantList binds;
};

// A bill without a name of its own that the mirror names.
const QByteArray kMirrorNamed = "(coalesce(i.cashier_name, '') = '' AND i.id IN (SELECT value FROM json_each(?)))";

// The bill's reported cashier tested by `own` (a condition over the SQL name), where a bill the
// mirror names passes when that name passes.
struct CashierTest {
    QByteArray sql;
    QVariantList binds;
};

CashierTest cashierTest(const MirrorCashiers& mirrored, const std::function<bool(const QString& reported)>& passes, const QByteArray& own)
{
    if (mirrored.isEmpty())
        return {own, {}};
    CashierTest test{"(CASE WHEN " + kMirrorNamed + " THEN (0", {mirrored.named}};
    // A handful of names: each that passes is one more list of ids, none is built per page.
    for (const MirrorCashiers::Name& name : mirrored.names)
        if (passes(name.reported)) {
            test.sql += " OR i.id IN (SELECT value FROM json_each(?))";
            test.binds << name.ids;
        }
    test.sql += ") ELSE " + own + " END)";
    return test;
}

Where whereOf(const BillBookQuery& query, const MirrorCashiers& mirrored)
{
    Where w;
    const QString search = BillBookFilter::searchQuery(query.search);
    if (!search.isEmpty()) {
        const QByteArray like = " LIKE ? ESCAPE '\\'";
        // A blank name or phone of its own shows the customer's, and is searched so.
        const CashierTest cashier = cashierTest(
            mirrored, [&search](const QString& reported) { return reported.toLower().contains(search); },
            reportCashierNameSql("i.cashier_name") + like);
        w.sql += " AND (i.invoice_number" + like +
                 " OR (CASE WHEN coalesce(i.party_name, '') = '' THEN (SELECT c.name FROM customers c WHERE c.id = i.customer_id) "
                 "ELSE i.party_name END)" + like +
                 " OR (CASE WHEN coalesce(i.party_phone, '') = '' THEN (SELECT c.phone_number FROM customers c WHERE c.id = i.customer_id) "
                 "ELSE i.party_phone END)" + like +
                 " OR " + cashier.sql +
                 " OR CAST(CAST(round(i.total_amount) AS INTEGER) AS TEXT)" + like +
                 // The lines that hold it are found once, not looked up bill by bill.
                 " OR i.id IN (SELECT it.invoice_id FROM invoice_items it LEFT JOIN products p ON p.id = it.product_id "
                 "WHERE coalesce(it._sync_status, '') <> 'pending_delete' "
                 "AND (CASE WHEN trim(coalesce(it.product_name, '')) = '' THEN p.name ELSE it.product_name END)" + like + "))";
        const QString pattern = likePattern(search);
        w.binds << pattern << pattern << pattern;
        w.binds += cashier.binds;
        w.binds << pattern << pattern << pattern;
    }
    switch (query.status) {
    case BillStatusFilter::all: break;
    // A status this build does not know reads as paid, as the records read it.
    case BillStatusFilter::paid: w.sql += " AND lower(trim(i.status)) NOT IN ('unpaid', 'overdue', 'partial', 'returned')"; break;
    case BillStatusFilter::unpaid: w.sql += " AND lower(trim(i.status)) IN ('unpaid', 'overdue')"; break;
    }
    if (!query.cashier.isEmpty()) {
        const CashierTest cashier = cashierTest(
            mirrored, [&query](const QString& reported) { return reported.compare(query.cashier, Qt::CaseInsensitive) == 0; },
            reportCashierNameSql("i.cashier_name") + " = ? COLLATE NOCASE");
        w.sql += " AND " + cashier.sql;
        w.binds += cashier.binds;
        w.binds << query.cashier;
    }
    return w;
}

} // namespace

BillBookPage page(SqliteConnection& c, const QString& businessId, const BillBookQuery& query, int limit, const MirrorCashiers& mirrored, int offset)
{
    const Where where = whereOf(query, mirrored);
    QVariantList binds{businessId};
    binds += where.binds;
    BillBookPage out;
    // The page and its counts from one snapshot, so a sale in between cannot split them.
    SqliteSavepoint snapshot(c);
    out.bills.total = c.scalar("SELECT count(*)" + kFrom + where.sql, binds).toLongLong();
    out.inBook = where.sql.isEmpty() ? out.bills.total : c.scalar("SELECT count(*)" + kFrom, {businessId}).toLongLong();
    QVariantList pageBinds = binds;
    pageBinds << qMax(0, limit) << qMax(0, offset);
    out.bills.rows = invoice_bills::read(c, "SELECT " + invoice_bills::kBillColumns + kFrom + where.sql + " ORDER BY i.created_at DESC, i.rowid DESC LIMIT ? OFFSET ?",
                                         pageBinds)
                         .bills;
    snapshot.release();
    return out;
}

QStringList cashiers(SqliteConnection& c, const QString& businessId, const MirrorCashiers& mirrored)
{
    struct Last {
        QString name;
        QByteArray at;
    };
    QList<Last> found;
    QByteArray sql = "SELECT " + reportCashierNameSql("i.cashier_name") + " AS name, max(i.created_at) AS last" + kFrom;
    QVariantList binds{businessId};
    if (!mirrored.isEmpty()) {
        sql += " AND NOT " + kMirrorNamed;
        binds << mirrored.named;
    }
    c.eachRow(sql + " GROUP BY name", binds, [&found](const SqliteCells& cells) { found.append({QString::fromUtf8(cells.bytes(0)), cells.bytes(1).toByteArray()}); });
    for (const MirrorCashiers::Name& name : mirrored.names) {
        // Only the live bills of the business that show the name bring it.
        const QVariant last = c.scalar("SELECT max(i.created_at)" + kFrom + " AND coalesce(i.cashier_name, '') = '' AND i.id IN (SELECT value FROM json_each(?))",
                                       {businessId, name.ids});
        if (!last.isNull())
            found.append({name.reported, last.toString().toUtf8()});
    }
    std::stable_sort(found.begin(), found.end(), [](const Last& a, const Last& b) { return a.at > b.at; });
    QStringList out;
    QSet<QString> seen;
    for (const Last& l : found) {
        const QString folded = l.name.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        out.append(l.name);
    }
    return out;
}

} // namespace tv::bill_book_rows
