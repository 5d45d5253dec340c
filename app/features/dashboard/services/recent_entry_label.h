#pragma once
// What "Recent Activities" calls a ledger entry: by the kind of its party and its entry type, as
// the party's own ledger reads it.
#include <QtCore/QString>

namespace tv {

struct TransactionModel;

struct RecentEntryLabel {
    // The English text shown when the entry has no notes of its own ("Credit Sale", "Purchase").
    QString description;
    // The entry stands under "YOU GAVE" in its party's ledger: a debit of the party's account.
    bool gave = false;
};

namespace recent_entry_label {

// A customer's credit entry is a sale on credit, their payment received a payment received; a
// supplier's credit entry is a purchase, an entry that lowers what the business owes them a
// payment made. An entry of neither is cash in or cash out.
RecentEntryLabel of(const TransactionModel& entry);

} // namespace recent_entry_label
} // namespace tv
