#pragma once
// The cash book as its screens and the bank views read it: its own entries, then the party-ledger
// entries re-expressed as cash entries (money got from or paid to a party passes through the
// till too), each id once, newest first.
#include "features/cashbook/models/cash_entry_model.h"
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QList>

#include <functional>
#include <optional>

namespace tv::combined_cash_entries {

// The name of a customer or supplier as the lists know it; none for one not loaded.
using PartyNameOf = std::function<std::optional<QString>(PartyKind kind, const QString& id)>;

// A ledger entry that mirrors a cash entry (same id) shows once, as the cash entry; opening
// balances and entries written from the cash book itself are left out.
QList<CashEntryModel> build(const QList<CashEntryModel>& cash, const QList<TransactionModel>& ledger, const PartyNameOf& nameOf);

// A ledger entry as the cash book shows it.
CashEntryModel fromLedger(const TransactionModel& entry, const PartyNameOf& nameOf);

} // namespace tv::combined_cash_entries
