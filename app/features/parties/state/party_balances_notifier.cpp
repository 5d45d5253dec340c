/*
 * Runs the aggregate read of the books on the database worker and hands the resulting ledger to
 * readers as a shared pointer. QueryNotifier calls readBalances() with a business id, and the
 * answer lands in state(), where balances() picks it up. The store watch calls invalidate() when
 * one of the stores accepted by isPartyBookStore() changes, so readers listen for the changed
 * signal and ask balances() again.
 */
#include "party_balances_notifier.h"

#include "core/offline/worker_read.h"
#include "core/providers/provider_scope.h"
#include "features/ledger/data/ledger_groups.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/book_store_watch.h"
#include "features/suppliers/state/supplier_notifier.h"

namespace tv {

namespace {

QCoro::Task<QueryOutcome<PartyBalances>> readBalances(AppContext& context, QString businessId)
{
    return worker_read::onWorker<PartyBalances>(context, QStringLiteral("PartyBalances"), QStringLiteral("The balances could not be read"),
                                                [businessId](SqliteConnection& c) -> PartyBalances {
                                                    const ledger_groups::Parties parties = ledger_groups::readParties(c, businessId);
                                                    // The parties are read first because the grouping of
                                                    // the entries takes them as input.
                                                    auto book = std::make_shared<ledger_groups::Book>(ledger_groups::read(c, businessId, parties));
                                                    // This shared pointer points at the ledger inside
                                                    // the book but shares ownership of the whole book,
                                                    // so the groups live as long as anyone holds the
                                                    // balances.
                                                    return PartyBalances(book, &book->ledger);
                                                });
}

} // namespace

PartyBalancesNotifier::PartyBalancesNotifier(ProviderScope& scope, QObject* parent)
    : QueryNotifier(scope.context(), QStringLiteral("partyBalances"),
                    {QStringLiteral("transactions"), QStringLiteral("cash_entries"), QStringLiteral("expense_entries"),
                     QStringLiteral("customers"), QStringLiteral("suppliers")},
                    [&scope](QString businessId) { return readBalances(scope.context(), std::move(businessId)); }, parent)
{
    // This device's own writes: once per turn of the event loop, and a read asked for while one
    // is under way runs once after it, so a burst of changes queues no pile of reads.
    m_watch = new BookStoreWatch(scope, &isPartyBookStore, [this] { invalidate(); }, this);
}

// The pointer is borrowed from the current state. Ask for it again after each change instead of
// storing it, since a new answer may release the ledger behind it.
const PartyLedger* PartyBalancesNotifier::balances() const
{
    return state().value ? state().value->get() : nullptr;
}

PartyBalancesNotifier& partyBalancesProvider(ProviderScope& scope)
{
    return scope.get<PartyBalancesNotifier>([&scope] { return new PartyBalancesNotifier(scope); }, KeepAlive::yes);
}

// A plain function, so that other notifiers over the same books can pass it to their own
// BookStoreWatch, as the party feed does.
bool isPartyBookStore(QObject* store)
{
    return BookStoreWatch::isEntryStore(store) || qobject_cast<CustomerNotifier*>(store) || qobject_cast<SupplierNotifier*>(store);
}

} // namespace tv

#include "moc_party_balances_notifier.cpp"
