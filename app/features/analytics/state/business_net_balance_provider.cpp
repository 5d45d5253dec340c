/*
 * Hands the provider scope a factory for the notifier of the customer balances. Its query takes
 * only a connection and a business id, so no period can change the result.
 */
#include "business_net_balance_provider.h"

#include "features/ledger/data/ledger_figures.h"
#include "features/reports/state/report_tables.h"

namespace tv {

ReportQueryNotifier<NetLedgerBalance>& businessNetBalanceProvider(ProviderScope& scope)
{
    return scope.get<ReportQueryNotifier<NetLedgerBalance>>(
        [&scope] {
            return new ReportQueryNotifier<NetLedgerBalance>(scope, QStringLiteral("Customer balances"),
                                                             QStringLiteral("Customer balances could not be read"), reportBookTables(),
                                                             [](SqliteConnection& c, const QString& businessId) {
                                                                 // Only the customers part of the party totals is
                                                                 // kept, as the screen's two labels show nothing
                                                                 // else.
                                                                 return ledger_figures::partyTotals(c, businessId).customers;
                                                             });
        },
        KeepAlive::no, QStringLiteral("Customer balances"));
}

} // namespace tv
