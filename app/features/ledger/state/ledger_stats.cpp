/*
 * Works out figures afresh at each call from what the stores hold at that moment, with the time
 * taken from Clock. Nothing is kept here, so a caller must ask again after a change. The dashboard
 * works on the combined lists and the party balances, the report on the ledger, cash and expense
 * figures directly.
 */
#include "ledger_stats.h"

#include "combined_transactions_notifier.h"
#include "core/utils/clock.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/cashbook/state/combined_cash_entries_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "party_ledger_notifier.h"
#include "transaction_notifier.h"

namespace tv {

DashboardStats dashboardStatsProvider(ProviderScope& scope)
{
    const PartyLedgerNotifier& ledger = partyLedgerProvider(scope);
    return ledger_totals::dashboard(combinedTransactionsProvider(scope).entries(), combinedCashEntriesProvider(scope).state(),
                                    ledger.netBalance(PartyKind::customer), ledger.netBalance(PartyKind::supplier), Clock::instance().now());
}

ReportStats reportStatsProvider(ProviderScope& scope, ReportPeriod period)
{
    const TransactionNotifier& entries = transactionsProvider(scope);
    // The ledger's list goes in as the store holds it; the callback lets the totals recognise
    // entries waiting for their delete.
    return ledger_totals::report(period, entries.state().entries, cashEntryProvider(scope).state().entries, expensesProvider(scope),
                                 [&entries](const QString& id) { return entries.isPendingDelete(id); }, Clock::instance().now());
}

} // namespace tv
