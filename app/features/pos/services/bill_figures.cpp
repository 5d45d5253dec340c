#include "bill_figures.h"

#include "core/offline/local_days.h"
#include "features/pos/data/bill_sums.h"

#include "core/offline/sqlite_connection.h"

namespace tv::bill_figures {

Money monthSales(SqliteConnection& c, const QString& businessId, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    const QDate first(today.year(), today.month(), 1);
    // Each bill at the amount its detail shows; a bill that returns another's goods is no sale of the month.
    const QByteArray sql = "SELECT coalesce(sum(" + bill_sums::shownTotalPaisas() + "), 0) FROM invoices i WHERE i.business_id = ? AND " +
                           bill_sums::kCountedBill + " AND NOT (" + bill_sums::kIsReturnBill + ") AND " + local_days::within("i.created_at");
    QVariantList binds{businessId};
    binds += local_days::binds(first, first.addMonths(1));
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

} // namespace tv::bill_figures
