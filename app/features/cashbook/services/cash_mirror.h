#pragma once
// The two directions of the mirror between the ledger and the cash book: the cash-book entry a
// ledger entry settled in cash makes, and the ledger entry type a party's cash entry makes. Both
// copies carry the same id.
#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/models/transaction_model.h"

namespace tv::cash_mirror {

// The way the entry's cash passed the till, the one rule every book reads a ledger entry by.
// With a customer: money in for "payment_received". With a supplier only: money in for
// "credit_entry" and "payment_received". With no party (a blank id names none): money out for the
// entry types that add to a balance ("credit_entry", "payment_given"), in for the others.
CashDirection directionOf(const TransactionModel& entry);

// The cash-book entry of a ledger entry: category "Payment Received" or "Sales" for a customer,
// "Purchase" for a supplier, "Transaction" without a party; the notes (else the description) as
// its note; an inline picture stays out.
CashEntryModel cashEntryOf(const TransactionModel& entry, const QDateTime& now);

// The ledger entry type of a party's cash entry: customer in "payment_received", out
// "credit_entry"; supplier in "credit_entry", out "debit_entry"; a bank (any other type) in
// "payment_received", out "debit_entry".
TransactionSubType ledgerSubTypeOf(const QString& partyType, CashDirection direction);

} // namespace tv::cash_mirror
