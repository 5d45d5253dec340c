#include "party_roster.h"

#include "combined_transactions_notifier.h"
#include "core/providers/provider_scope.h"

namespace tv {

std::optional<LedgerParty> PartyRosterNotifier::party(PartyKind kind, const QString& id) const
{
    for (const LedgerParty& p : parties(kind))
        if (p.id == id)
            return p;
    return std::nullopt;
}

void PartyRosterNotifier::setParties(PartyKind kind, QList<LedgerParty> parties)
{
    (kind == PartyKind::customer ? m_customers : m_suppliers) = std::move(parties);
    // The engine takes the new parties first: the combined list's change that follows is then
    // figured with them, not with the old ones.
    emit partiesChanged(kind);
    // Cash-book entries may now belong to another party; the list then announces its change.
    if (m_scope.contains<CombinedTransactionsNotifier>())
        combinedTransactionsProvider(m_scope).setParties(kind, this->parties(kind));
    emit changed();
}

PartyRosterNotifier& partyRosterProvider(ProviderScope& scope)
{
    return scope.get<PartyRosterNotifier>([&scope] { return new PartyRosterNotifier(scope); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_party_roster.cpp"
