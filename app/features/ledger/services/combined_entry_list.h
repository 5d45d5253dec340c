#pragma once
// Every movement of money once, newest first: the ledger entries, then the cash-book entries and
// the expenses re-expressed as ledger entries. A cash-book entry that mirrors a ledger entry (same
// id) shows once, as the ledger entry. Entries that name their party only in a tag or through
// their cash mirror get its id filled in. One added ledger entry or cash-book entry is placed
// without rebuilding the list.
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/cash_party_resolver.h"
#include "features/ledger/services/movement_entries.h"
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>

#include <functional>

namespace tv {

struct CashEntryModel;
struct ExpenseEntryModel;

class CombinedEntryList {
public:
    struct Sources {
        const QList<TransactionModel>* ledger = nullptr; // the store's order, newest first
        const QList<CashEntryModel>* cash = nullptr;
        const QList<ExpenseEntryModel>* expenses = nullptr;
        const QList<LedgerParty>* customers = nullptr;
        const QList<LedgerParty>* suppliers = nullptr;
        // Ids deleted on this device in this run.
        std::function<bool(const QString&)> isPendingDelete;
    };

    enum class Change { none, added, rebuilt };

    void rebuild(const Sources& sources);
    // The entry the ledger store has just put in front of its list. Answers its combined form
    // once placed, or none when the whole list had to be rebuilt from the sources (which must
    // then already hold the entry).
    std::optional<TransactionModel> addLedgerEntry(const TransactionModel& entry);
    // The cash book published a new list: one entry put in front is placed (or, as the mirror of
    // a ledger entry, changes nothing); anything else rebuilds.
    Change cashChanged(const Sources& sources, TransactionModel* added = nullptr);
    // The customers or suppliers changed: rebuilds only when a cash-book entry now belongs to
    // another party.
    Change partiesChanged(const Sources& sources);

    const QList<TransactionModel>& entries() const { return m_entries; }

private:
    struct CashLink {
        std::optional<QString> partyType;
        std::optional<QString> partyId;
    };
    using CashParty = movement_entries::CashParty;

    void indexParties(const Sources& sources);
    // The ledger entry with the party its tag or cash mirror names; whether it has one of its own.
    TransactionModel withParty(const TransactionModel& entry, bool* ownParty) const;
    TransactionModel cashEntry(const CashEntryModel& cash);
    void place(const TransactionModel& entry);
    void sortNewestFirst();
    void snapshotCash(const Sources& sources);

    QList<TransactionModel> m_entries;
    // Every key placed in the list, true for the keys of ledger entries.
    QHash<QString, bool> m_seen;
    // Ledger entries whose party can only come from their cash mirror.
    QSet<QString> m_partyless;
    CashPartyResolver m_parties;
    QList<CashEntryModel> m_cash;
    QHash<QString, CashLink> m_cashLinks;
    // What each cash-only entry was resolved to, to tell whether a change of parties moves it.
    QHash<QString, CashParty> m_cashResolved;
    std::function<bool(const QString&)> m_isPendingDelete;
};

} // namespace tv
