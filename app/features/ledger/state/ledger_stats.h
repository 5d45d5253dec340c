#pragma once
// The dashboard and report figures of the active business, read from the combined entry list,
// the ledger engine and the stores. Watchers follow partyLedgerProvider's changed().
#include "features/ledger/services/ledger_totals.h"

namespace tv {

class ProviderScope;

DashboardStats dashboardStatsProvider(ProviderScope& scope);
ReportStats reportStatsProvider(ProviderScope& scope, ReportPeriod period);

} // namespace tv
