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

// The bill's amount after returns in paisas, by InvoiceModel::effectiveNetTotal, under the alias
// i: its stored total where that is above zero and what was paid does not say otherwise (the
// lines are then not read); else the figure its live lines, discount, tax and charges come to,
// as the bill's detail works it out. One read of the bill's lines through
// invoice_items(invoice_id, sort_order) answers all of its figures.
QByteArray effectiveNetPaisas()
{
    const QByteArray total = paisas("i.total_amount");
    const QByteArray paid = paisas("i.paid_amount");
    const QByteArray adds = "(" + paisas("i.tax_amount") + " + " + paisas("i.other_charges") + " - " + paisas("i.discount") + ")";
    const QByteArray sold = "count(CASE WHEN it.quantity > 0 THEN 1 END)";
    const QByteArray subtotal = "coalesce(sum(CASE WHEN it.quantity > 0 THEN " + chargedPaisas() + " END), 0)";
    const QByteArray returned = "coalesce(sum(CASE WHEN it.quantity < 0 THEN abs(" + chargedPaisas() + ") END), 0)";
    const QByteArray computed = "max(0, " + subtotal + " + " + adds + " - " + returned + ")";
    // A bill stored without its discount, tax or charges shows what was actually paid.
    const QByteArray savedBare = returned + " = 0 AND " + total + " = " + subtotal + " AND " + computed + " <> " + subtotal + " AND " + paid +
                                 " > 0 AND " + paid + " = " + computed;
    const QByteArray fromLines = "(SELECT CASE WHEN " + sold + " = 0 THEN " + total + " WHEN " + savedBare + " THEN " + computed + " WHEN " + total +
                                 " > 0 THEN " + total + " ELSE " + computed +
                                 " END FROM invoice_items it WHERE it.invoice_id = i.id AND coalesce(it._sync_status, '') <> 'pending_delete')";
    return "(CASE WHEN " + total + " > 0 AND (" + paid + " <= 0 OR " + paid + " = " + total + ") THEN " + total + " ELSE " + fromLines + " END)";
}

} // namespace

Money monthSales(SqliteConnection& c, const QString& businessId, const QDateTime& now)
{
    const QDate today = now.toLocalTime().date();
    const QDate first(today.year(), today.month(), 1);
    // Each bill at the amount its detail shows.
    const QByteArray sql = "SELECT coalesce(sum(" + effectiveNetPaisas() + "), 0) FROM invoices i WHERE i.business_id = ? AND " +
                           bill_sums::kCountedBill + " AND NOT (" + bill_sums::kIsReturnBill + ") AND " + local_days::within("i.created_at");
    QVariantList binds{businessId};
    binds += local_days::binds(first, first.addMonths(1));
    return Money::fromPaisas(c.scalar(sql, binds).toLongLong());
}

} // namespace tv::bill_figures
