#include "home_sales_rows.h"

#include "core/offline/sqlite_connection.h"
#include "features/pos/data/bill_sums.h"

#include <QtCore/QDateTime>

namespace tv::home_sales_rows {

QByteArray onDays(const QByteArray& column)
{
    const QByteArray zoned = "(substr(" + column + ", -1) IN ('Z', 'z') OR (length(" + column + ") > 19 AND substr(" + column +
                             ", -6, 1) IN ('+', '-') AND substr(" + column + ", -3, 1) = ':'))";
    const QByteArray day = "julianday(" + column + ")";
    return "(" + column + " >= ? AND " + column + " < ? AND CASE WHEN " + zoned + " THEN " + day + " >= julianday(?) AND " + day +
           " < julianday(?) ELSE " + day + " >= julianday(?) AND " + day + " < julianday(?) END)";
}

QVariantList daysBinds(const QDate& first, const QDate& last)
{
    const QDate end = last.addDays(1);
    const QDateTime start(first, QTime(0, 0), Qt::LocalTime);
    const QDateTime stop(end, QTime(0, 0), Qt::LocalTime);
    const auto utc = [](const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")); };
    const auto wall = [](const QDate& d) { return d.toString(Qt::ISODate) + QStringLiteral("T00:00:00"); };
    return {first.addDays(-1).toString(Qt::ISODate), end.addDays(1).toString(Qt::ISODate), utc(start), utc(stop), wall(first), wall(end)};
}

Money daySales(SqliteConnection& c, const QString& businessId, const QDate& day)
{
    return salesOfDays(c, businessId, day, day);
}

Money salesOfDays(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last)
{
    const QByteArray sql =
        QByteArray("SELECT (SELECT coalesce(sum(") + bill_sums::kNetTotalPaisas + "), 0) FROM invoices i WHERE i.business_id = ? AND " +
        bill_sums::kCountedBill + " AND " + onDays("i.created_at") +
        ") + (SELECT coalesce(sum(CAST(ROUND(t.amount * 100) AS INTEGER)), 0) FROM transactions t WHERE t.business_id = ? "
        "AND coalesce(t._sync_status, '') <> 'pending_delete' AND (t.sub_type = 'credit_entry' OR (coalesce(t.sub_type, '') = '' AND t.type = 'credit')) "
        "AND coalesce(t.voucher_id, '') = '' AND coalesce(t.is_opening_balance, 0) = 0 AND coalesce(trim(t.customer_id), '') <> '' AND coalesce(trim(t.supplier_id), '') = '' AND " +
        onDays("t.transaction_date") + ")";
    QVariantList binds{businessId};
    binds += daysBinds(first, last);
    binds += businessId;
    binds += daysBinds(first, last);
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

} // namespace tv::home_sales_rows
