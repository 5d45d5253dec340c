#include "dashboard_chart_helper.h"

namespace tv {

DashboardChartSeries DashboardChartHelper::computeSalesOverviewSeries(const QList<InvoiceModel>&, const QList<TransactionModel>&,
                                                                      const QList<CashEntryModel>&, const QString&, const QDateTime&)
{
    return {};
}

} // namespace tv
