/*
 * Turns a series' bucket amounts alone into chart points; no amounts give an empty list.
 */
#include "dashboard_chart_series.h"

namespace tv {

QList<QPointF> DashboardChartSeries::spots() const
{
    QList<QPointF> out;
    out.reserve(amounts.size());
    for (int i = 0; i < amounts.size(); ++i)
        out << QPointF(i, amounts[i].toDouble());
    return out;
}

} // namespace tv
