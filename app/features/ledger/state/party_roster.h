#pragma once
// The customers and suppliers the party stores hold, as the ledger sees them (ids, names, phones,
// cached opening balances), handed over by the stores on every change, and the word of an opening
// balance deleted. The party lists read their balances from the books.
#include "core/providers/notifier.h"
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QList>

#include <optional>

namespace tv {

class ProviderScope;

class PartyRosterNotifier : public Notifier {
    Q_OBJECT
public:
    explicit PartyRosterNotifier(ProviderScope& scope, QObject* parent = nullptr) : Notifier(parent), m_scope(scope) {}

    const QList<LedgerParty>& parties(PartyKind kind) const { return kind == PartyKind::customer ? m_customers : m_suppliers; }
    std::optional<LedgerParty> party(PartyKind kind, const QString& id) const;
    void setParties(PartyKind kind, QList<LedgerParty> parties);

    // A party's opening balance was deleted: its store sets the party's cached balance to 0.
    void clearOpeningBalance(PartyKind kind, const QString& id) { emit openingBalanceCleared(kind, id); }

signals:
    void openingBalanceCleared(tv::PartyKind kind, const QString& id);

private:
    ProviderScope& m_scope;
    QList<LedgerParty> m_customers;
    QList<LedgerParty> m_suppliers;
};

PartyRosterNotifier& partyRosterProvider(ProviderScope& scope);

} // namespace tv
