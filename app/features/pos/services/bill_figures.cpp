#include "bill_figures.h"

#include "core/offline/local_days.h"
#include "features/pos/data/bill_sums.h"

#include "core/offline/sqlite_connection.h"

namespace tv::bill_figures {

namespace {

// A paisa amount of a REAL column, rounded half away from zero as Money reads it.
QByteArray paisas(const char* column)
{
    return QByteArray("CAST(ROUND(coalesce(") + column + ", 0) * 100) AS INTEGER)";
}

// What a line was charged, in paisas: its stored total, else quantity times unit price
// (InvoiceItemModel::chargedAmount).
QByteArray chargedPaisas()
{
    return "(CASE WHEN " + paisas("it.total_price") + " <> 0 THEN " + paisas("it.total_price") + " ELSE CAST(ROUND(" + paisas("it.unit_price") +
           " * coalesce(it.quantity, 0)) AS INTEGER) END)";
}

} // namespace

Money monthSales(SqliteConnection& c, const QString& businessId, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    const QDate first(today.year(), today.month(), 1);
    // Each bill at its amount after returns by InvoiceModel::effectiveNetTotal, as its detail shows
    // it: the stored total, or the figure its lines, discount, tax and charges come to where the
    // bill was stored without a total or without its discount (then what was paid says so).
    const QByteArray sql =
        "WITH b AS (SELECT i.id, " + paisas("i.total_amount") + " AS t, " + paisas("i.paid_amount") + " AS p, " +
        paisas("i.tax_amount") + " + " + paisas("i.other_charges") + " - " + paisas("i.discount") +
        " AS adds FROM invoices i WHERE i.business_id = ? AND " + bill_sums::kCountedBill + " AND NOT (" + bill_sums::kIsReturnBill + ") AND " +
        local_days::within("i.created_at") +
        "), l AS (SELECT it.invoice_id AS id, sum(it.quantity > 0) AS sold, "
        "coalesce(sum(CASE WHEN it.quantity > 0 THEN " + chargedPaisas() + " END), 0) AS sub, "
        "coalesce(sum(CASE WHEN it.quantity < 0 THEN abs(" + chargedPaisas() + ") END), 0) AS ret "
        "FROM invoice_items it WHERE it.invoice_id IN (SELECT id FROM b) AND coalesce(it._sync_status, '') <> 'pending_delete' "
        "GROUP BY it.invoice_id), "
        "n AS (SELECT b.t, b.p, coalesce(l.sold, 0) AS sold, coalesce(l.sub, 0) AS sub, coalesce(l.ret, 0) AS ret, "
        "max(0, coalesce(l.sub, 0) + b.adds - coalesce(l.ret, 0)) AS c FROM b LEFT JOIN l ON l.id = b.id) "
        "SELECT coalesce(sum(CASE WHEN sold = 0 THEN t WHEN ret = 0 AND t = sub AND c <> sub AND p > 0 AND p = c THEN c "
        "WHEN t > 0 THEN t ELSE c END), 0) FROM n";
    QVariantList binds{businessId};
    binds += local_days::binds(first, first.addMonths(1));
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

} // namespace tv::bill_figures
