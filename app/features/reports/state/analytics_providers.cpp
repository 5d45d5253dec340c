/*
 * Offers the analytics figures as notifiers that live in a provider scope. Each provider names its
 * figure, gives a failure text and a key, and passes a small read that calls analytics_rows.
 * analyticsFigure wraps that read so that it also gets the current time, then asks the scope for
 * the notifier under that key. The SQL and its rules stay in analytics_rows; here it is decided
 * what is read, under which key and from which tables.
 */
#include "analytics_providers.h"

#include "features/reports/data/analytics_rows.h"
#include "features/reports/state/report_range_key.h"
#include "features/reports/state/report_tables.h"

#include "core/utils/clock.h"

namespace tv {

namespace {

// One figure of the books: its read takes the clock anew each time, so a period shown for a
// while covers up to the latest moment on every read.
template <typename T, typename Read>
ReportQueryNotifier<T>& analyticsFigure(ProviderScope& scope, const QString& name, const QString& failure, const QString& key, Read read,
                                        const QStringList& tables = reportBookTables())
{
    // The key joins the name and the caller's key, so two figures with the same value type and
    // period stay apart as long as their names differ. Changing a name therefore changes the key
    // as well. The factory holds the scope by reference and copies the rest, since the arguments
    // are gone by the time a later read runs.
    return scope.get<ReportQueryNotifier<T>>(
        [&scope, name, failure, read, tables] {
            // The clock is asked inside the read. A time captured outside would freeze the end of
            // the period at the moment the notifier was made.
            return new ReportQueryNotifier<T>(scope, name, failure, tables,
                                              [read](SqliteConnection& c, const QString& businessId) { return read(c, businessId, Clock::instance().now()); });
        },
        KeepAlive::no, name + QLatin1Char('|') + key);
}

} // namespace

ReportDateRange reportPeriodRange(ReportPeriod period, const QDateTime& now)
{
    // Converted first, because the date of a UTC time can differ from the local one, and the
    // period would then start on the wrong day. For the week, a Wednesday at 15:20 gives Monday
    // 00:00 to Wednesday 15:20.
    const QDateTime local = now.toLocalTime();
    return {QDateTime(ledger_totals::periodStart(period, local.date()), QTime(0, 0)), local};
}

// The period is captured by value and is also the key, so each period has a notifier of its own
// and a switch of period means asking for another one.
ReportQueryNotifier<FinancialOverview>& financialOverviewProvider(ProviderScope& scope, ReportPeriod period)
{
    return analyticsFigure<FinancialOverview>(scope, QStringLiteral("Financial overview"), QStringLiteral("The overview could not be read"),
                                              reportPeriodKey(period), [period](SqliteConnection& c, const QString& b, const QDateTime& now) {
                                                  return analytics_rows::overview(c, b, period, now);
                                              });
}

// The read gets the period and the time, not a finished range, because the comparison also needs
// the period before, which analytics_rows has to work out from the same moment.
ReportQueryNotifier<double>& trendPercentageProvider(ProviderScope& scope, ReportPeriod period)
{
    return analyticsFigure<double>(scope, QStringLiteral("Collection trend"), QStringLiteral("The trend could not be read"), reportPeriodKey(period),
                                   [period](SqliteConnection& c, const QString& b, const QDateTime& now) {
                                       return analytics_rows::trendPercentage(c, b, period, now);
                                   });
}

// Passes its own table list, which replaces the default one. That is why reportBookTables() is
// repeated there before the extra table is added; naming the vouchers alone would drop the books.
ReportQueryNotifier<ChartDataSeries>& chartDataSeriesProvider(ProviderScope& scope, ReportPeriod period)
{
    return analyticsFigure<ChartDataSeries>(scope, QStringLiteral("Chart series"), QStringLiteral("The chart could not be read"),
                                            reportPeriodKey(period), [period](SqliteConnection& c, const QString& b, const QDateTime& now) {
                                                return analytics_rows::chartSeries(c, b, period, now);
                                            },
                                            // A bill's voucher names the credit entry that counts for it.
                                            reportBookTables() + QStringList{QStringLiteral("vouchers")});
}

// The limit and the order come from the read; the list is handed on as it is, so a change to
// either belongs in analytics_rows.
ReportQueryNotifier<QList<TopCustomer>>& topCustomersProvider(ProviderScope& scope, ReportPeriod period)
{
    return analyticsFigure<QList<TopCustomer>>(scope, QStringLiteral("Top customers"), QStringLiteral("The top customers could not be read"),
                                               reportPeriodKey(period), [period](SqliteConnection& c, const QString& b, const QDateTime& now) {
                                                   return analytics_rows::topCustomers(c, b, period, now);
                                               });
}

// Same path as the top customers, with the products' own name in the key.
ReportQueryNotifier<QList<TopProduct>>& topProductsProvider(ProviderScope& scope, ReportPeriod period)
{
    return analyticsFigure<QList<TopProduct>>(scope, QStringLiteral("Top products"), QStringLiteral("The top products could not be read"),
                                              reportPeriodKey(period), [period](SqliteConnection& c, const QString& b, const QDateTime& now) {
                                                  return analytics_rows::topProducts(c, b, period, now);
                                              });
}

ReportQueryNotifier<PaymentMethodStats>& paymentMethodStatsProvider(ProviderScope& scope, ReportPeriod period)
{
    return analyticsFigure<PaymentMethodStats>(scope, QStringLiteral("Payment methods"), QStringLiteral("The payment methods could not be read"),
                                               reportPeriodKey(period), [period](SqliteConnection& c, const QString& b, const QDateTime& now) {
                                                   return analytics_rows::paymentMethods(c, b, period, now);
                                               });
}

// Stock is taken as it stands, without a period. The key's second part is therefore empty ("Stock
// overview|"), and the time is accepted only because analyticsFigure passes one to each read.
ReportQueryNotifier<StockOverview>& stockOverviewProvider(ProviderScope& scope)
{
    return analyticsFigure<StockOverview>(scope, QStringLiteral("Stock overview"), QStringLiteral("The stock overview could not be read"), QString(),
                                          [](SqliteConnection& c, const QString& b, const QDateTime&) { return analytics_rows::stockOverview(c, b); });
}

// Nothing is sorted here, so a view that wants the largest category first has to order the list
// itself.
ReportQueryNotifier<QList<CategoryAmount>>& expenseByCategoryProvider(ProviderScope& scope, ReportPeriod period)
{
    return analyticsFigure<QList<CategoryAmount>>(scope, QStringLiteral("Expense categories"), QStringLiteral("The expense categories could not be read"),
                                                  reportPeriodKey(period), [period](SqliteConnection& c, const QString& b, const QDateTime& now) {
                                                      return analytics_rows::expensesByCategory(c, b, period, now);
                                                  });
}

} // namespace tv
