#include "party_ledger_notifier.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/utils/clock.h"
#include "combined_transactions_notifier.h"

namespace tv {

PartyLedgerNotifier::PartyLedgerNotifier(CombinedTransactionsNotifier& entries, QObject* parent) : Notifier(parent), m_entries(entries)
{
    connect(&entries, &CombinedTransactionsNotifier::entryAdded, this, [this](const TransactionModel& entry) {
        m_ledger.addEntry(entry);
        m_absorbed = true;
    });
    connect(&entries, &Notifier::changed, this, &PartyLedgerNotifier::entriesChanged);
    m_ledger.setEntries(entries.entries());
}

void PartyLedgerNotifier::entriesChanged()
{
    if (!m_absorbed || m_ledger.entryCount() != m_entries.entries().size())
        m_ledger.setEntries(m_entries.entries());
    m_absorbed = false;
    emit changed();
}

void PartyLedgerNotifier::setParties(PartyKind kind, QList<LedgerParty> parties)
{
    m_ledger.setParties(kind, parties);
    // Cash-book entries may now belong to another party; the list then announces its change.
    m_entries.setParties(kind, std::move(parties));
    emit changed();
}

QList<LedgerRow> PartyLedgerNotifier::runningBalance(PartyKind kind, const QString& id) const
{
    return m_ledger.runningBalanceOf(kind, id, Clock::instance().now());
}

PartyLedgerNotifier& partyLedgerProvider(ProviderScope& scope)
{
    return scope.get<PartyLedgerNotifier>([&scope] { return new PartyLedgerNotifier(combinedTransactionsProvider(scope)); }, KeepAlive::yes);
}

PartyLedgerNotifier& partyLedgerProvider()
{
    return partyLedgerProvider(AppContext::current().scope());
}

} // namespace tv

#include "moc_party_ledger_notifier.cpp"
