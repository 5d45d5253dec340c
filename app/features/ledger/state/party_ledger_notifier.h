#pragma once
// The in-memory ledger engine of the active business, kept in step with the combined entry list
// (ledger, cash book and expenses) and the party roster. Only the all-entries list and its cash
// book twin still make it; the party lists, balances and feeds read the books by SQL.
#include "core/providers/notifier.h"
#include "features/ledger/services/party_ledger.h"

namespace tv {

class ProviderScope;
class CombinedTransactionsNotifier;
class PartyRosterNotifier;

class PartyLedgerNotifier : public Notifier {
    Q_OBJECT
public:
    PartyLedgerNotifier(CombinedTransactionsNotifier& entries, PartyRosterNotifier& roster, QObject* parent = nullptr);

    const PartyLedger& ledger() const { return m_ledger; }

    Money balance(PartyKind kind, const QString& id) const { return m_ledger.balanceOf(kind, id); }
    QList<TransactionModel> entries(PartyKind kind, const QString& id) const { return m_ledger.entriesOf(kind, id); }
    QList<LedgerRow> runningBalance(PartyKind kind, const QString& id) const;

    NetLedgerBalance netBalance(PartyKind kind) const { return m_ledger.netBalance(kind); }

private:
    void entriesChanged();
    void setParties(PartyKind kind, QList<LedgerParty> parties);

    CombinedTransactionsNotifier& m_entries;
    PartyLedger m_ledger;
    // The next change of the combined list is one entry already taken in.
    bool m_absorbed = false;
};

PartyLedgerNotifier& partyLedgerProvider(ProviderScope& scope);
PartyLedgerNotifier& partyLedgerProvider();

} // namespace tv
