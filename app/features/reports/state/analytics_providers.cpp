#include "analytics_providers.h"

#include "features/reports/state/report_range_key.h"
#include "features/reports/state/report_tables.h"

namespace tv {

namespace {

template <typename T>
ReportQueryNotifier<T>& stub(ProviderScope& scope, const QString& name, const QString& key)
{
    return scope.get<ReportQueryNotifier<T>>(
        [&scope, name] {
            return new ReportQueryNotifier<T>(scope, name, name + QStringLiteral(" could not be read"), reportBookTables(),
                                              [](SqliteConnection&, const QString&) { return T{}; });
        },
        KeepAlive::no, name + QLatin1Char('|') + key);
}
} // namespace

ReportDateRange reportPeriodRange(ReportPeriod period, const QDateTime& now)
{
    return {QDateTime(ledger_totals::periodStart(period, now.date()), QTime(0, 0)), now};
}

ReportQueryNotifier<FinancialOverview>& financialOverviewProvider(ProviderScope& scope, ReportPeriod period)
{
    return stub<FinancialOverview>(scope, QStringLiteral("Financial overview"), reportPeriodKey(period));
}

ReportQueryNotifier<double>& trendPercentageProvider(ProviderScope& scope, ReportPeriod period)
{
    return stub<double>(scope, QStringLiteral("Collection trend"), reportPeriodKey(period));
}

ReportQueryNotifier<ChartDataSeries>& chartDataSeriesProvider(ProviderScope& scope, ReportPeriod period)
{
    return stub<ChartDataSeries>(scope, QStringLiteral("Chart series"), reportPeriodKey(period));
}

ReportQueryNotifier<QList<TopCustomer>>& topCustomersProvider(ProviderScope& scope, ReportPeriod period)
{
    return stub<QList<TopCustomer>>(scope, QStringLiteral("Top customers"), reportPeriodKey(period));
}

ReportQueryNotifier<QList<TopProduct>>& topProductsProvider(ProviderScope& scope, ReportPeriod period)
{
    return stub<QList<TopProduct>>(scope, QStringLiteral("Top products"), reportPeriodKey(period));
}

ReportQueryNotifier<PaymentMethodStats>& paymentMethodStatsProvider(ProviderScope& scope, ReportPeriod period)
{
    return stub<PaymentMethodStats>(scope, QStringLiteral("Payment methods"), reportPeriodKey(period));
}

ReportQueryNotifier<StockOverview>& stockOverviewProvider(ProviderScope& scope)
{
    return stub<StockOverview>(scope, QStringLiteral("Stock overview"), QString());
}

ReportQueryNotifier<QList<CategoryAmount>>& expenseByCategoryProvider(ProviderScope& scope, ReportPeriod period)
{
    return stub<QList<CategoryAmount>>(scope, QStringLiteral("Expense categories"), reportPeriodKey(period));
}

} // namespace tv
