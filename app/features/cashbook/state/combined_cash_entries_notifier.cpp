/*
 * Merges the cash book's own entries with the ledger's transactions into one list, looking up
 * party names on the way. The notifier hands combine() and its three sources to DerivedValue, and
 * building it also starts whichever load is still needed to have both lists whole.
 */
#include "combined_cash_entries_notifier.h"

#include "core/providers/provider_scope.h"
#include "core/utils/async.h"
#include "features/cashbook/services/combined_cash_entries.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/party_ledger_notifier.h"
#include "features/ledger/state/transaction_notifier.h"

namespace tv {

namespace {

QList<CashEntryModel> combine(ProviderScope& scope)
{
    const PartyLedger& ledger = partyLedgerProvider(scope).ledger();
    // An id the ledger does not know gives nullopt, so build() can tell a missing party from one
    // with an empty name.
    const auto nameOf = [&ledger](PartyKind kind, const QString& id) -> std::optional<QString> {
        if (const auto party = ledger.party(kind, id))
            return party->name;
        return std::nullopt;
    };
    return combined_cash_entries::build(cashEntryProvider(scope).state().entries, transactionsProvider(scope).state().entries, nameOf);
}

} // namespace

CombinedCashEntriesNotifier::CombinedCashEntriesNotifier(ProviderScope& scope, QObject* parent)
    : DerivedValue([&scope] { return combine(scope); },
                   {&cashEntryProvider(scope), &transactionsProvider(scope), &partyLedgerProvider(scope)}, parent)
{
    // The stores hold no list until a reader asks; this one merges both whole.
    if (!cashEntryProvider(scope).listsWhole())
        startDetached(cashEntryProvider(scope).loadEntries());
    // Each store is checked on its own, so one that already holds its whole list is not loaded
    // again.
    if (!transactionsProvider(scope).listsWhole())
        startDetached(transactionsProvider(scope).loadTransactions());
}

CombinedCashEntriesNotifier& combinedCashEntriesProvider(ProviderScope& scope)
{
    return scope.get<CombinedCashEntriesNotifier>([&scope] { return new CombinedCashEntriesNotifier(scope); }, KeepAlive::yes);
}

} // namespace tv

#include "moc_combined_cash_entries_notifier.cpp"
