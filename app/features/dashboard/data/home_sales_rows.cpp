#include "home_sales_rows.h"

#include "core/offline/local_days.h"
#include "core/offline/sqlite_connection.h"
#include "features/pos/data/bill_sums.h"

#include <QtCore/QDateTime>

namespace tv::home_sales_rows {

Money daySales(SqliteConnection& c, const QString& businessId, const QDate& day)
{
    return salesOfDays(c, businessId, day, day);
}

namespace {

// The day's-sales rule's two parts, each its sum's cell and its condition beside the dates.
const QByteArray kBillPaisas = bill_sums::netTotalPaisas();
const QByteArray kBillCounted = QByteArray("i.business_id = ? AND ") + bill_sums::kCountedBill;
constexpr char kEntryPaisas[] = "CAST(ROUND(t.amount * 100) AS INTEGER)";
constexpr char kEntryCounted[] =
    "t.business_id = ? AND coalesce(t._sync_status, '') <> 'pending_delete' AND (t.sub_type = 'credit_entry' OR (coalesce(t.sub_type, '') = '' "
    "AND t.type = 'credit')) AND coalesce(t.voucher_id, '') = '' AND coalesce(t.is_opening_balance, 0) = 0 AND coalesce(trim(t.customer_id), '') <> '' "
    "AND coalesce(trim(t.supplier_id), '') = ''";

} // namespace

Money salesOfDays(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last)
{
    const QByteArray sql = "SELECT (SELECT coalesce(sum(" + kBillPaisas + "), 0) FROM invoices i WHERE " + kBillCounted + " AND " +
                           local_days::within("i.created_at") + ") + (SELECT coalesce(sum(" + kEntryPaisas + "), 0) FROM transactions t WHERE " +
                           kEntryCounted + " AND " + local_days::within("t.transaction_date") + ")";
    QVariantList binds{businessId};
    binds += local_days::binds(first, last.addDays(1));
    binds += businessId;
    binds += local_days::binds(first, last.addDays(1));
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

QList<Money> salesOfRuns(SqliteConnection& c, const QString& businessId, const QList<std::pair<QDate, QDate>>& runs)
{
    QList<Money> out;
    if (runs.isEmpty())
        return out;
    // Each run its own pair of sums by the day's rule, all in one statement: a run's index range
    // reads its days and one either side, so a run longer than a day reads fewer rows twice than
    // days read one by one would; only the rows of its first and last days are read as dates.
    QByteArray sql = "SELECT ";
    QVariantList binds;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (i > 0)
            sql += ", ";
        sql += "(SELECT coalesce(sum(" + kBillPaisas + "), 0) FROM invoices i WHERE " + kBillCounted + " AND " + local_days::spanning("i.created_at") +
               ") + (SELECT coalesce(sum(" + kEntryPaisas + "), 0) FROM transactions t WHERE " + kEntryCounted + " AND " +
               local_days::spanning("t.transaction_date") + ")";
        const QVariantList days = local_days::spanningBinds(runs[i].first, runs[i].second.addDays(1));
        binds << businessId;
        binds += days;
        binds << businessId;
        binds += days;
    }
    c.eachRow(sql, binds, [&](const SqliteCells& cells) {
        for (qsizetype i = 0; i < runs.size(); ++i)
            out << Money::fromPaisas(cells.integer(int(i)));
    });
    return out;
}

} // namespace tv::home_sales_rows
