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
const QByteArray kBillPaisas = bill_sums::kNetTotalPaisas;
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

QList<Money> salesByDay(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last)
{
    const qint64 days = first.daysTo(last) + 1;
    QList<Money> out(days > 0 ? days : 0);
    if (days <= 0)
        return out;
    // A table of the days with each day's bounds; each row is read once over the whole run (the
    // row's table first) and placed on the one day whose bounds hold it, by the rule a day's own
    // sum uses.
    QByteArray values;
    QVariantList binds;
    for (qint64 n = 0; n < days; ++n) {
        values += n == 0 ? "(?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?)";
        binds << n;
        binds += local_days::binds(first.addDays(n), first.addDays(n + 1));
    }
    const std::array<QByteArray, 6> bounds{"d.lo", "d.hi", "d.u0", "d.u1", "d.w0", "d.w1"};
    const QByteArray sql = "WITH d(n, lo, hi, u0, u1, w0, w1) AS (VALUES " + values + ") SELECT n, sum(p) FROM (SELECT d.n AS n, " + kBillPaisas +
                           " AS p FROM invoices i CROSS JOIN d WHERE " + kBillCounted + " AND " + local_days::within("i.created_at") + " AND " +
                           local_days::within("i.created_at", bounds) + " UNION ALL SELECT d.n, " + kEntryPaisas +
                           " FROM transactions t CROSS JOIN d WHERE " + kEntryCounted + " AND " + local_days::within("t.transaction_date") + " AND " +
                           local_days::within("t.transaction_date", bounds) + ") GROUP BY n";
    binds << businessId;
    binds += local_days::binds(first, last.addDays(1));
    binds << businessId;
    binds += local_days::binds(first, last.addDays(1));
    c.eachRow(sql, binds, [&](const SqliteCells& cells) { out[cells.integer(0)] = Money::fromPaisas(cells.integer(1)); });
    return out;
}

} // namespace tv::home_sales_rows
