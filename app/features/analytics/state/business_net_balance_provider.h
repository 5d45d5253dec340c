#pragma once
// What the business's customers owe it and what it owes them, over the whole book and whatever
// the period: the customers' side of the ledger's party totals, read by their aggregates on the
// database worker.
#include "features/ledger/services/party_ledger.h"
#include "features/reports/state/report_query_notifier.h"

namespace tv {

class ProviderScope;

ReportQueryNotifier<NetLedgerBalance>& businessNetBalanceProvider(ProviderScope& scope);

} // namespace tv
