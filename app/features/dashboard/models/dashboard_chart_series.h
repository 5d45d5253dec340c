#pragma once
// The sales of one period, a sum per time bucket, for the home's sales chart.
#include "core/utils/money.h"

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

struct DashboardChartSeries {
    QStringList labels{};    // one per bucket, oldest first
    QList<Money> amounts{};  // one per bucket, never below zero
    double maxY = 100;       // the value axis' top, in whole currency units
    Money total{};           // the sum of the amounts

    // The chart's points: x the bucket's index, y its amount in currency units.
    QList<QPointF> spots() const;
    bool operator==(const DashboardChartSeries&) const = default;
};

} // namespace tv
