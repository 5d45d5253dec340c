/*
 * Builds pieces of SQL text for other queries to embed; nothing is run here. The outer query must
 * name invoices i, and the inner selects name invoice_items it, leaving out lines that wait for
 * their delete. Amounts become whole paisas before they are added or compared, so the equality
 * tests between totals are exact.
 */
#include "bill_sums.h"

namespace tv::bill_sums {

namespace {

// A paisa amount of a REAL column, rounded half away from zero as Money reads it.
QByteArray paisas(const char* column)
{
    // ROUND comes before CAST because CAST cuts the fraction off: 0.29 * 100 is 28.999… in
    // floating point and would become 28 instead of 29. A NULL column counts as 0.
    return QByteArray("CAST(ROUND(coalesce(") + column + ", 0) * 100) AS INTEGER)";
}

// What a line was charged, in paisas: its stored total, else quantity times unit price
// (InvoiceItemModel::chargedAmount).
QByteArray chargedPaisas()
{
    // The unit price is rounded to paisas first, then the product is rounded again for fractional
    // quantities: 333 paisas times 1.5 is 499.5, charged as 500.
    return "(CASE WHEN " + paisas("it.total_price") + " <> 0 THEN " + paisas("it.total_price") + " ELSE CAST(ROUND(" + paisas("it.unit_price") +
           " * coalesce(it.quantity, 0)) AS INTEGER) END)";
}

} // namespace

QByteArray shownTotalPaisas()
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
    // The order of the cases matters, as a bill saved bare also has a total above 0. With a total
    // and subtotal of 1000, a discount of 100 and 900 paid, computed is 900 and equals what was
    // paid, so the bill shows 900 and not 1000.
    const QByteArray fromLines = "(SELECT CASE WHEN " + sold + " = 0 THEN " + total + " WHEN " + savedBare + " THEN " + computed + " WHEN " + total +
                                 " > 0 THEN " + total + " ELSE " + computed +
                                 " END FROM invoice_items it WHERE it.invoice_id = i.id AND coalesce(it._sync_status, '') <> 'pending_delete')";
    // CASE stops at its first match, so the select over the lines runs only when the stored total
    // is not above 0 or a payment differs from it.
    return "(CASE WHEN " + total + " > 0 AND (" + paid + " <= 0 OR " + paid + " = " + total + ") THEN " + total + " ELSE " + fromLines + " END)";
}

QByteArray netTotalPaisas()
{
    const QByteArray shown = shownTotalPaisas();
    // abs comes before the minus, so a return bill stored with a negative total still counts
    // minus.
    return QByteArray("(CASE WHEN ") + kIsReturnBill + " THEN -abs(" + shown + ") ELSE " + shown + " END)";
}

QByteArray subtotalPaisasWhenAdded()
{
    const QByteArray added = "(" + paisas("i.discount") + " > 0 OR " + paisas("i.tax_amount") + " > 0 OR " + paisas("i.other_charges") + " > 0)";
    const QByteArray bare = "max(0, " + paisas("i.total_amount") + " - " + paisas("i.tax_amount") + " - " + paisas("i.other_charges") + " + " +
                            paisas("i.discount") + ")";
    // An aggregate without GROUP BY gives one row even for a bill with no lines, so the count of 0
    // is reached and bare is used: total 1050, tax 100, charges 50 and discount 100 give 1000.
    const QByteArray lines = "(SELECT CASE WHEN count(CASE WHEN it.quantity > 0 THEN 1 END) = 0 THEN " + bare +
                             " ELSE sum(CASE WHEN it.quantity > 0 THEN " + chargedPaisas() +
                             " END) END FROM invoice_items it WHERE it.invoice_id = i.id AND coalesce(it._sync_status, '') <> 'pending_delete')";
    return "(CASE WHEN " + added + " THEN " + lines + " ELSE 0 END)";
}

QByteArray returnedTotalPaisas()
{
    return "(SELECT coalesce(sum(abs(" + chargedPaisas() +
           ")), 0) FROM invoice_items it WHERE it.invoice_id = i.id AND it.quantity < 0 AND coalesce(it._sync_status, '') <> 'pending_delete')";
}

} // namespace tv::bill_sums
