#pragma once
// Cash-book entries and expenses re-expressed as ledger entries, so the combined list, the
// balances and the report totals see every movement of money in one shape.
#include "features/ledger/models/transaction_model.h"

namespace tv {

struct CashEntryModel;
struct ExpenseEntryModel;

namespace movement_entries {

// The party a cash-book entry was resolved to, and the entry type it shows with.
struct CashParty {
    std::optional<QString> customerId{};
    std::optional<QString> supplierId{};
    bool operator==(const CashParty&) const = default;
};

// The entry type of cash that came in or went out: money from a customer is a payment received,
// money to a customer credit given; money to a supplier is a debit entry, money from one credit
// got; without a party, a payment received or a debit entry.
TransactionSubType cashSubType(bool cashIn, const CashParty& party);
// Type "income" for money in, "expense" for money out; payment method cash; the notes are the
// description, else the category, else "Cash Book Entry". No description, no attachment.
TransactionModel fromCash(const CashEntryModel& cash, const CashParty& party, TransactionSubType subType);
// Without a party: a payment received when the expense book's direction tag (or category) says
// money came in, else a payment given; the notes are the description, else the category, else
// "Expense". The creation time stays none when the expense has none.
TransactionModel fromExpense(const ExpenseEntryModel& expense);

// Newest first: by date, then by creation time (the date where an entry has none).
bool newerFirst(const TransactionModel& a, const TransactionModel& b);
// Puts the entries in that order, entries of one moment as they came, reading each entry's
// instants once: comparing local times converts them on every comparison, most of a long list's
// sort. A list already in order is left as it is (not detached).
void sortNewerFirst(QList<TransactionModel>& entries);

} // namespace movement_entries
} // namespace tv
