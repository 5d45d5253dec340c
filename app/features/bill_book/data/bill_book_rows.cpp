#include "bill_book_rows.h"

#include "features/pos/services/report_cashier_name.h"

#include "core/offline/sqlite_connection.h"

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

Where whereOf(const BillBookQuery& query)
{
    Where w;
    const QString search = BillBookFilter::searchQuery(query.search);
    if (!search.isEmpty()) {
        const QByteArray like = " LIKE ? ESCAPE '\\'";
        // A blank name or phone of its own shows the customer's, and is searched so.
        w.sql += " AND (i.invoice_number" + like +
                 " OR (CASE WHEN coalesce(i.party_name, '') = '' THEN (SELECT c.name FROM customers c WHERE c.id = i.customer_id) "
                 "ELSE i.party_name END)" + like +
                 " OR (CASE WHEN coalesce(i.party_phone, '') = '' THEN (SELECT c.phone_number FROM customers c WHERE c.id = i.customer_id) "
                 "ELSE i.party_phone END)" + like +
                 " OR " + reportCashierNameSql("i.cashier_name") + like +
                 " OR CAST(CAST(round(i.total_amount) AS INTEGER) AS TEXT)" + like +
                 // The lines that hold it are found once, not looked up bill by bill.
                 " OR i.id IN (SELECT it.invoice_id FROM invoice_items it LEFT JOIN products p ON p.id = it.product_id "
                 "WHERE coalesce(it._sync_status, '') <> 'pending_delete' "
                 "AND (CASE WHEN trim(coalesce(it.product_name, '')) = '' THEN p.name ELSE it.product_name END)" + like + "))";
        const QString pattern = likePattern(search);
        for (int i = 0; i < 6; ++i)
            w.binds << pattern;
    }
    switch (query.status) {
    case BillStatusFilter::all: break;
    // A status this build does not know reads as paid, as the records read it.
    case BillStatusFilter::paid: w.sql += " AND lower(trim(i.status)) NOT IN ('unpaid', 'overdue', 'partial', 'returned')"; break;
    case BillStatusFilter::unpaid: w.sql += " AND lower(trim(i.status)) IN ('unpaid', 'overdue')"; break;
    }
    if (!query.cashier.isEmpty()) {
        w.sql += " AND " + reportCashierNameSql("i.cashier_name") + " = ? COLLATE NOCASE";
        w.binds << query.cashier;
    }
    return w;
}

} // namespace

BillBookPage page(SqliteConnection& c, const QString& businessId, const BillBookQuery& query, int limit)
{
    const Where where = whereOf(query);
    QVariantList binds{businessId};
    binds += where.binds;
    BillBookPage out;
    // The page and its counts from one snapshot, so a sale in between cannot split them.
    SqliteSavepoint snapshot(c);
    out.bills.total = c.scalar("SELECT count(*)" + kFrom + where.sql, binds).toLongLong();
    out.inBook = where.sql.isEmpty() ? out.bills.total : c.scalar("SELECT count(*)" + kFrom, {businessId}).toLongLong();
    QVariantList pageBinds = binds;
    pageBinds << qMax(0, limit);
    out.bills.rows = invoice_bills::read(c, "SELECT " + invoice_bills::kBillColumns + kFrom + where.sql + " ORDER BY i.created_at DESC, i.rowid DESC LIMIT ?",
                                         pageBinds)
                         .bills;
    snapshot.release();
    return out;
}

QStringList cashiers(SqliteConnection& c, const QString& businessId)
{
    QStringList out;
    const QByteArray sql = "SELECT " + reportCashierNameSql("i.cashier_name") + " AS name, max(i.created_at) AS last" + kFrom +
                           " GROUP BY name ORDER BY last DESC";
    c.eachRow(sql, {businessId}, [&out](const SqliteCells& cells) { out.append(QString::fromUtf8(cells.bytes(0))); });
    return out;
}

} // namespace tv::bill_book_rows
