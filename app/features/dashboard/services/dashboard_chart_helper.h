#pragma once
// Turns the bills, the ledger's credit entries and the cash book's sales into one sum of sales
// per time bucket of a period. Pure: reads its arguments and the time given, changes nothing.
#include "features/dashboard/models/dashboard_chart_series.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace tv {

struct CashEntryModel;
struct InvoiceModel;
struct TransactionModel;

class DashboardChartHelper {
public:
    // "This Month", "Last 7 Days" or "This Year"; any other text is "This Month".
    static DashboardChartSeries computeSalesOverviewSeries(const QList<InvoiceModel>& invoices, const QList<TransactionModel>& entries,
                                                           const QList<CashEntryModel>& cash, const QString& period, const QDateTime& now);
};

} // namespace tv
