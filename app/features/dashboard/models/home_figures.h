#pragma once
// The home's figures as one read of the books gives them: the ledger's money cards, the newest
// entries, the sales chart of the chosen period, the month's quick figures, the sales of today
// and yesterday and the count of customers.
#include "features/dashboard/models/dashboard_chart_series.h"
#include "features/ledger/models/transaction_model.h"
#include "features/ledger/services/ledger_totals.h"

#include <QtCore/QString>

namespace tv {

struct HomeFigures {
    // How many of the newest ledger entries "Recent Activities" lists.
    static constexpr int kRecentEntries = 5;

    DashboardStats ledger{}; // receivable, payable, money in, today's collection and debits
    QList<TransactionModel> recent{}; // the newest ledger entries, newest first
    QString period = QStringLiteral("This Month"); // the period of `series`
    DashboardChartSeries series{};
    Money monthSales{}; // this month's sales, counted as the chart counts them
    // This month's purchases: what the business came to owe its suppliers (their entries of the
    // kind "credit_entry", which the cash book files under "Purchase") and goods bought for cash
    // without a supplier (cash-book payments under the category "Purchase").
    Money monthPurchases{};
    Money monthExpenses{}; // this month's expense entries: money out less money in
    // The day's sales as the books hold them: the day's bills after their returns and the credit
    // sales to customers written in the ledger by hand, each counted once.
    Money todaySales{};
    Money yesterdaySales{};
    qint64 customers = 0;
    bool operator==(const HomeFigures&) const = default;
};

} // namespace tv
