#pragma once
// How the books' aggregates count a stored bill, as SQL over `invoices` under the alias i: the
// rules the home's sales, the bill book's month and the stock book's sold figures share, so a
// bill counts at one amount wherever it counts.
#include <QtCore/QByteArray>

namespace tv::bill_sums {

// A bill that counts: not waiting for its delete, and not marked wholly returned unless it is a
// return bill of its own.
inline constexpr char kCountedBill[] =
    "coalesce(i._sync_status, '') <> 'pending_delete' "
    "AND (coalesce(trim(i.returned_from_invoice_id), '') <> '' OR lower(coalesce(i.status, '')) <> 'returned')";

// A return written as a bill of its own names the bill it came back from: its figures count minus.
inline constexpr char kIsReturnBill[] = "coalesce(trim(i.returned_from_invoice_id), '') <> ''";

// The amount a bill's detail shows, in paisas (InvoiceModel::effectiveNetTotal): the stored total
// where it is above zero and what was paid does not say otherwise, so most bills read no line;
// else the figure its live lines, discount, tax and charges come to, through
// invoice_items(invoice_id, ...).
QByteArray shownTotalPaisas();
// What a counted bill adds to the day's sales, in paisas: that amount, minus for a return bill.
// The month's sales leave return bills out instead (bill_figures::monthSales).
QByteArray netTotalPaisas();
// The bill's subtotal in paisas (InvoiceModel::computedSubtotal): its sold lines' charged
// amounts, or, with no sold line, the stored total less tax and charges plus the discount. Worked
// out only for a bill with a discount, tax or charges above zero (0 for the others), so a read of
// years of plain bills reads no line for it.
QByteArray subtotalPaisasWhenAdded();
// What the bill's returned lines (quantity below 0) took back, in paisas, each line's charged
// amount without its sign (InvoiceModel::computedReturnedTotal); 0 without returned lines.
QByteArray returnedTotalPaisas();

} // namespace tv::bill_sums
