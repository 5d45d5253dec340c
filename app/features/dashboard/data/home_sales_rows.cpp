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

Money salesOfDays(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last)
{
    const QByteArray sql =
        QByteArray("SELECT (SELECT coalesce(sum(") + bill_sums::kNetTotalPaisas + "), 0) FROM invoices i WHERE i.business_id = ? AND " +
        bill_sums::kCountedBill + " AND " + local_days::within("i.created_at") +
        ") + (SELECT coalesce(sum(CAST(ROUND(t.amount * 100) AS INTEGER)), 0) FROM transactions t WHERE t.business_id = ? "
        "AND coalesce(t._sync_status, '') <> 'pending_delete' AND (t.sub_type = 'credit_entry' OR (coalesce(t.sub_type, '') = '' AND t.type = 'credit')) "
        "AND coalesce(t.voucher_id, '') = '' AND coalesce(t.is_opening_balance, 0) = 0 AND coalesce(trim(t.customer_id), '') <> '' AND coalesce(trim(t.supplier_id), '') = '' AND " +
        local_days::within("t.transaction_date") + ")";
    QVariantList binds{businessId};
    binds += local_days::binds(first, last.addDays(1));
    binds += businessId;
    binds += local_days::binds(first, last.addDays(1));
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

} // namespace tv::home_sales_rows
