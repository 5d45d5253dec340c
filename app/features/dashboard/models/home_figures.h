#pragma once
// The home's figures as one read of the books gives them: the sales chart of the chosen period,
// the month's quick figures, the sales of today and yesterday and the count of customers.
#include "features/dashboard/models/dashboard_chart_series.h"

#include <QtCore/QString>

namespace tv {

struct HomeFigures {
    QString period = QStringLiteral("This Month"); // the period of `series`
    DashboardChartSeries series{};
    Money monthSales{}; // this month's sales, counted as the chart counts them
    // This month's purchases: what the business came to owe its suppliers (their entries of the
    // kind "credit_entry", which the cash book files under "Purchase") and goods bought for cash
    // without a supplier (cash-book payments under the category "Purchase").
    Money monthPurchases{};
    Money monthExpenses{}; // this month's expense entries
    // The day's sales as the books hold them: the day's bills after their returns and the credit
    // sales to customers written in the ledger by hand, each counted once.
    Money todaySales{};
    Money yesterdaySales{};
    qint64 customers = 0;
    bool operator==(const HomeFigures&) const = default;
};

} // namespace tv
