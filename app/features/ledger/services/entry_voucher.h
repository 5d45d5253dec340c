#pragma once
// The voucher that books a typed entry in the double-entry books, worked out from the entry's own
// rows as the screens read them: the money the cash book shows for it (cash, or the bank it
// names) and what it adds to its party's balance in the ledger, with what is left booked against
// sales, purchases, income or expense. The voucher therefore agrees with the till, the banks and
// the party ledgers by construction, whichever store wrote the rows.
#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/models/transaction_model.h"
#include "features/vouchers/models/voucher_model.h"

#include <optional>

namespace tv::entry_voucher {

// One entry's live rows under its id: a ledger entry, its cash-book copy, or either alone.
struct EntryRows {
    std::optional<TransactionModel> ledger;
    std::optional<CashEntryModel> cash;
    // The party's name, for the voucher's header only.
    std::optional<QString> partyName;
};

// The approved voucher with its lines, named by entryId, without an id or number; none when the
// entry books nothing (no rows, an opening balance, nothing moved).
std::optional<VoucherModel> of(const EntryRows& rows);

// Whether a stored voucher books what the rows would book now: the same date, amount, party and
// lines (account, debit and credit, in any order).
bool booksTheSame(const VoucherModel& stored, const VoucherModel& wanted);

} // namespace tv::entry_voucher
