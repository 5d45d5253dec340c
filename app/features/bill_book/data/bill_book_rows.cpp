#include "bill_book_rows.h"

#include "features/pos/services/report_cashier_name.h"

#include "core/offline/sqlite_connection.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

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

// A JSON array of the ids, for `IN (SELECT value FROM json_each(?))`.
QString idArray(const QStringList& ids)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact));
}

// The bill's reported cashier tested by `own` (a condition over the SQL name), where a bill without
// a name of its own that the mirror names passes when its id is among `matched`.
struct CashierTest {
    QByteArray sql;
    QVariantList binds;
};

CashierTest cashierTest(const MirrorCashiers& mirrored, const std::function<bool(const QString& reported)>& passes, const QByteArray& own)
{
    if (mirrored.isEmpty())
        return {own, {}};
    QStringList named;
    QStringList matched;
    for (auto it = mirrored.cbegin(); it != mirrored.cend(); ++it) {
        named.append(it.key());
        if (passes(normalizeReportCashierName(it.value())))
            matched.append(it.key());
    }
    return {"(CASE WHEN coalesce(i.cashier_name, '') = '' AND i.id IN (SELECT value FROM json_each(?)) "
            "THEN i.id IN (SELECT value FROM json_each(?)) ELSE " + own + " END)",
            {idArray(named), idArray(matched)}};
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

MirrorCashiers mirrorCashiers(const QJsonValue& meta)
{
    MirrorCashiers out;
    const QJsonObject entries = meta.toObject();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        // As the overlay fills it: a null or missing name fills nothing.
        const QJsonValue name = it.value().toObject().value(QLatin1String("cashierName"));
        if (!name.isNull() && !name.isUndefined())
            out.insert(it.key(), name.toVariant().toString());
    }
    return out;
}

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

QStringList cashiers(SqliteConnection& c, const QString& businessId)
{
    QStringList out;
    const QByteArray sql = "SELECT " + reportCashierNameSql("i.cashier_name") + " AS name, max(i.created_at) AS last" + kFrom +
                           " GROUP BY name ORDER BY last DESC";
    c.eachRow(sql, {businessId}, [&out](const SqliteCells& cells) { out.append(QString::fromUtf8(cells.bytes(0))); });
    return out;
}

} // namespace tv::bill_book_rows
