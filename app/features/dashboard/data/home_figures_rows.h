#pragma once
// The home's figures, each one aggregate over the books' indexed dates: read together on the
// database worker, so the home never holds a book in memory to count it.
#include "features/dashboard/models/home_figures.h"
#include "l10n/app_locale.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>

namespace tv {

class SqliteConnection;

namespace home_figures_rows {

// Every figure of the home at the moment given; the chart of the period ("This Month", "Last 7
// Days" or "This Year"), its labels in the locale's language. Throws SqliteError.
HomeFigures read(SqliteConnection& c, const QString& businessId, const QString& period, const QDateTime& now, const AppLocale& locale = {});

// The same figures in two halves that share no row of work, so each can be read on a connection
// of its own beside the other: the ledger's money cards and newest entries, and the sales' chart,
// month, days and customers. joined() of the two is read()'s answer.
struct LedgerHalf {
    DashboardStats ledger{};
    QList<TransactionModel> recent{};
};
struct SalesHalf {
    QString period;
    DashboardChartSeries series{};
    Money monthSales{};
    Money monthPurchases{};
    Money monthExpenses{};
    Money todaySales{};
    Money yesterdaySales{};
    qint64 customers = 0;
};
LedgerHalf readLedgerHalf(SqliteConnection& c, const QString& businessId, const QDateTime& now);
SalesHalf readSalesHalf(SqliteConnection& c, const QString& businessId, const QString& period, const QDateTime& now,
                        const AppLocale& locale = {});
HomeFigures joined(LedgerHalf ledger, SalesHalf sales);

// The chart of the period: each bar the sales of its days, as the day's sales count them.
DashboardChartSeries salesSeries(SqliteConnection& c, const QString& businessId, const QString& period, const QDateTime& now,
                                 const AppLocale& locale = {});
// The purchases and the expenses of the local days from first to last.
Money purchases(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last);
Money expenses(SqliteConnection& c, const QString& businessId, const QDate& first, const QDate& last);
// The customers of the business, archived ones too, as the customer book lists them.
qint64 customers(SqliteConnection& c, const QString& businessId);

} // namespace home_figures_rows
} // namespace tv
