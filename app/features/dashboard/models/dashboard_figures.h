#pragma once
// The home's own figures: the sales chart of the chosen period, the quick figures of the month and
// the sales of today and yesterday.
#include "features/dashboard/models/dashboard_chart_series.h"

#include <QtCore/QString>

namespace tv {

struct DashboardFigures {
    bool ready = false; // false until the first figures are in
    QString period = QStringLiteral("This Month"); // the period of `series`
    DashboardChartSeries series{}; // of the period
    Money monthSales{};            // this month's sales, counted as the chart counts them
    // This month's purchases: what the business came to owe its suppliers (their entries of the
    // kind "credit_entry", which the cash book files under "Purchase") and goods bought for cash
    // without a supplier (cash-book payments under the category "Purchase").
    Money monthPurchases{};
    Money monthExpenses{};         // this month's expense entries
    // The day's sales as the books hold them: the day's bills after their returns and the credit
    // sales to customers written in the ledger by hand, each counted once.
    Money todaySales{};
    Money yesterdaySales{};
    // Whether the bills, the ledger, the cash book and the expenses had all loaded when these
    // were worked out; before that a zero may only mean "not read yet".
    bool storesLoaded = false;
    bool operator==(const DashboardFigures&) const = default;
};

} // namespace tv
