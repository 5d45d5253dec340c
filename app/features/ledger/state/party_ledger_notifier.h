#pragma once
// The ledger engine of the active business, kept in step with the combined entry list (ledger,
// cash book and expenses) and the customer and supplier lists; the balances and feeds of both
// kinds of party are read here.
#include "core/providers/notifier.h"
#include "features/ledger/services/party_ledger.h"

namespace tv {

class ProviderScope;
class CombinedTransactionsNotifier;

class PartyLedgerNotifier : public Notifier {
    Q_OBJECT
public:
    explicit PartyLedgerNotifier(CombinedTransactionsNotifier& entries, QObject* parent = nullptr);

    const PartyLedger& ledger() const { return m_ledger; }
    // The stores hand over their lists on every change.
    void setParties(PartyKind kind, QList<LedgerParty> parties);

    Money balance(PartyKind kind, const QString& id) const { return m_ledger.balanceOf(kind, id); }
    QList<TransactionModel> entries(PartyKind kind, const QString& id) const { return m_ledger.entriesOf(kind, id); }
    QList<LedgerRow> runningBalance(PartyKind kind, const QString& id) const;
    // A party's opening balance was deleted: its store sets the party's cached balance to 0.
    void clearOpeningBalance(PartyKind kind, const QString& id) { emit openingBalanceCleared(kind, id); }

    NetLedgerBalance netBalance(PartyKind kind) const { return m_ledger.netBalance(kind); }

signals:
    void openingBalanceCleared(tv::PartyKind kind, const QString& id);

private:
    void entriesChanged();

    CombinedTransactionsNotifier& m_entries;
    PartyLedger m_ledger;
    // The next change of the combined list is one entry already taken in.
    bool m_absorbed = false;
};

PartyLedgerNotifier& partyLedgerProvider(ProviderScope& scope);
PartyLedgerNotifier& partyLedgerProvider();

} // namespace tv
