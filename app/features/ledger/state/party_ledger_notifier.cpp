/*
 * Feeds m_ledger, the engine behind the party balances, from the combined entry list and the party
 * roster, then announces changed(). An added entry arrives as entryAdded and is put in alone; the
 * changed() that follows finds m_absorbed set and can spare the full reload. Balances are worked
 * out from m_ledger on request.
 */
#include "party_ledger_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/utils/clock.h"
#include "combined_transactions_notifier.h"
#include "party_roster.h"

namespace tv {

PartyLedgerNotifier::PartyLedgerNotifier(CombinedTransactionsNotifier& entries, PartyRosterNotifier& roster, QObject* parent)
    : Notifier(parent), m_entries(entries)
{
    connect(&roster, &PartyRosterNotifier::partiesChanged, this, [this, &roster](PartyKind kind) { setParties(kind, roster.parties(kind)); });
    connect(&entries, &CombinedTransactionsNotifier::entryAdded, this, [this](const TransactionModel& entry) {
        m_ledger.addEntry(entry);
        m_absorbed = true;
    });
    connect(&entries, &Notifier::changed, this, &PartyLedgerNotifier::entriesChanged);
    m_ledger.setEntries(entries.entries());
    for (const PartyKind kind : {PartyKind::customer, PartyKind::supplier}) {
        m_ledger.setParties(kind, roster.parties(kind));
        // Handing the parties over can make the combined list rebuild and emit changed(); the
        // connection above is already in place, so entriesChanged() then reloads the engine.
        entries.setParties(kind, roster.parties(kind));
    }
}

void PartyLedgerNotifier::entriesChanged()
{
    // With 120 entries held and one added, both sides count 121 and the engine stays as it is.
    // Different counts mean more changed than that one entry, so the whole list is set again.
    if (!m_absorbed || m_ledger.entryCount() != m_entries.entries().size())
        m_ledger.setEntries(m_entries.entries());
    m_absorbed = false;
    emit changed();
}

void PartyLedgerNotifier::setParties(PartyKind kind, QList<LedgerParty> parties)
{
    m_ledger.setParties(kind, std::move(parties));
    emit changed();
}

QList<LedgerRow> PartyLedgerNotifier::runningBalance(PartyKind kind, const QString& id) const
{
    return m_ledger.runningBalanceOf(kind, id, Clock::instance().now());
}

PartyLedgerNotifier& partyLedgerProvider(ProviderScope& scope)
{
    return scope.get<PartyLedgerNotifier>([&scope] { return new PartyLedgerNotifier(combinedTransactionsProvider(scope), partyRosterProvider(scope)); }, KeepAlive::yes);
}

PartyLedgerNotifier& partyLedgerProvider()
{
    return partyLedgerProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_party_ledger_notifier.cpp"
