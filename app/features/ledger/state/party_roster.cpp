/*
 * Looks up one party and replaces one kind's whole list; each replacement emits changed, even when
 * the new list equals the old.
 */
#include "party_roster.h"

#include "core/providers/provider_scope.h"

namespace tv {

// Gives a copy, so the result outlives the next setParties.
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
    emit changed();
}

PartyRosterNotifier& partyRosterProvider(ProviderScope& scope)
{
    return scope.get<PartyRosterNotifier>([&scope] { return new PartyRosterNotifier(scope); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_party_roster.cpp"
