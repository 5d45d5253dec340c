#pragma once
// How the books' aggregates count a stored bill, as SQL over `invoices` under the alias i: the one
// rule the home's sales and the stock book's sold figures share, so they never disagree.
namespace tv::bill_sums {

// A bill that counts: not waiting for its delete, and not marked wholly returned unless it is a
// return bill of its own.
inline constexpr char kCountedBill[] =
    "coalesce(i._sync_status, '') <> 'pending_delete' "
    "AND (coalesce(trim(i.returned_from_invoice_id), '') <> '' OR lower(coalesce(i.status, '')) <> 'returned')";

// A return written as a bill of its own names the bill it came back from: its figures count minus.
inline constexpr char kIsReturnBill[] = "coalesce(trim(i.returned_from_invoice_id), '') <> ''";

// The bill's total after its returns, in paisas: an edit with returns stores the kept total.
inline constexpr char kNetTotalPaisas[] =
    "CAST(ROUND((CASE WHEN coalesce(trim(i.returned_from_invoice_id), '') <> '' THEN -abs(i.total_amount) ELSE i.total_amount END) * 100) "
    "AS INTEGER)";

} // namespace tv::bill_sums
