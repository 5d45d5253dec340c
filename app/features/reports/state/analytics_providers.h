#pragma once
// The figures of a report period for the hub's graphs and the analytics screen, each read from
// the books by SQL on the database worker (data/analytics_rows). A period's range is taken from
// the clock at each read: from the period's first moment to now.
#include "features/ledger/services/ledger_totals.h"
#include "features/reports/models/business_overview.h"
#include "features/reports/state/report_query_notifier.h"

namespace tv {

class ProviderScope;

// From local 00:00 of today, this week's Monday, the 1st of this month or 1 January, to now.
ReportDateRange reportPeriodRange(ReportPeriod period, const QDateTime& now);

ReportQueryNotifier<FinancialOverview>& financialOverviewProvider(ProviderScope& scope, ReportPeriod period);
// The change of collections against the previous period, in percent.
ReportQueryNotifier<double>& trendPercentageProvider(ProviderScope& scope, ReportPeriod period);
ReportQueryNotifier<ChartDataSeries>& chartDataSeriesProvider(ProviderScope& scope, ReportPeriod period);
// At most ten each, largest first.
ReportQueryNotifier<QList<TopCustomer>>& topCustomersProvider(ProviderScope& scope, ReportPeriod period);
ReportQueryNotifier<QList<TopProduct>>& topProductsProvider(ProviderScope& scope, ReportPeriod period);
ReportQueryNotifier<PaymentMethodStats>& paymentMethodStatsProvider(ProviderScope& scope, ReportPeriod period);
ReportQueryNotifier<StockOverview>& stockOverviewProvider(ProviderScope& scope);
// In order of first appearance.
ReportQueryNotifier<QList<CategoryAmount>>& expenseByCategoryProvider(ProviderScope& scope, ReportPeriod period);

} // namespace tv
