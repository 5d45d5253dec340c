#include "party_balances_notifier.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "features/ledger/data/ledger_groups.h"
#include "features/ledger/state/party_ledger_notifier.h"

namespace tv {

namespace {

QCoro::Task<QueryOutcome<PartyBalances>> readBalances(AppContext& context, QString businessId)
{
    return worker_read::onWorker<PartyBalances>(context, QStringLiteral("PartyBalances"), QStringLiteral("The balances could not be read"),
                                                [businessId](SqliteConnection& c) -> PartyBalances {
                                                    const ledger_groups::Parties parties = ledger_groups::readParties(c, businessId);
                                                    auto book = std::make_shared<ledger_groups::Book>(ledger_groups::read(c, businessId, parties));
                                                    return PartyBalances(book, &book->ledger);
                                                });
}

} // namespace

PartyBalancesNotifier::PartyBalancesNotifier(ProviderScope& scope, QObject* parent)
    : QueryNotifier(scope.context(), QStringLiteral("partyBalances"),
                    {QStringLiteral("transactions"), QStringLiteral("cash_entries"), QStringLiteral("expense_entries"),
                     QStringLiteral("customers"), QStringLiteral("suppliers")},
                    [&scope](QString businessId) { return readBalances(scope.context(), std::move(businessId)); }, parent),
      m_scope(scope)
{
    // This device's own writes reach the stores first: the books are read again after them, once
    // more at most while a read is under way, so a burst of changes queues no pile of reads.
    // The ledger engine hears of every change of the entries (ledger, cash book, expenses) and of
    // both parties' lists.
    connect(&partyLedgerProvider(scope), &Notifier::changed, this, [this] {
        if (state().isLoading())
            m_readAgain = true;
        else
            invalidate();
    });
    connect(this, &Notifier::changed, this, [this] {
        if (m_readAgain && !state().isLoading()) {
            m_readAgain = false;
            invalidate();
        }
    });
}

const PartyLedger& PartyBalancesNotifier::balances() const
{
    if (state().loaded() && state().value && *state().value)
        return **state().value;
    return partyLedgerProvider(m_scope).ledger();
}

PartyBalancesNotifier& partyBalancesProvider(ProviderScope& scope)
{
    return scope.get<PartyBalancesNotifier>([&scope] { return new PartyBalancesNotifier(scope); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_party_balances_notifier.cpp"
