#pragma once
// The figures of a report period for the hub's graphs and the analytics screen, each read from
// the books in one or a few aggregates: the headline figures, the change of collections, the
// chart's four series, the best customers and products, the ledger's money by payment method,
// the stock position and the expense book's categories. A period runs from its first moment
// (reportPeriodRange) to now; rows waiting for their delete count nowhere. Throws SqliteError.
#include "features/ledger/services/ledger_totals.h"
#include "features/reports/models/business_overview.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>

namespace tv {

class SqliteConnection;

namespace analytics_rows {

inline constexpr int kTopCount = 10;

// The period's income statement's revenue, expenses and profit with its bills (every status).
FinancialOverview overview(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now);

// The local days the period's collections are compared with: from the first, up to, not
// including, the second (yesterday, last week from its Monday, last month, last year).
std::pair<QDate, QDate> previousWindow(ReportPeriod period, const QDate& today);
// The change from previous to current in percent; without a previous figure 100 when there is a
// current one above zero, else 0.
double trendPercent(Money current, Money previous);
// The payments received in the party ledger in the previous window.
Money previousCollections(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now);
// The period's collections (the combined book's money in) against those payments.
double trendPercentage(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now);

// The first moments of the chart's buckets, in order: today's hours up to now (at least 7),
// this week's seven days from Monday, this month's days up to today, this year's months up to
// this one.
QList<QDateTime> chartBuckets(ReportPeriod period, const QDateTime& now);
// Sales, recovery, expenses and their difference per bucket.
ChartDataSeries chartSeries(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now);

// Largest first; a customer id no customer has is "Walk-in", a product id no product has "Unknown".
QList<TopCustomer> topCustomers(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now, int limit = kTopCount);
QList<TopProduct> topProducts(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now, int limit = kTopCount);

// The party ledger's entries of the period by their payment method.
PaymentMethodStats paymentMethods(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now);

// Every product of the business, whatever the period.
StockOverview stockOverview(SqliteConnection& c, const QString& businessId);

// The money spent through the expense book in the period by category ("Other" for none), the
// category of the newest entry first.
QList<CategoryAmount> expensesByCategory(SqliteConnection& c, const QString& businessId, ReportPeriod period, const QDateTime& now);

} // namespace analytics_rows
} // namespace tv
