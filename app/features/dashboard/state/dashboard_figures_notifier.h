#pragma once
// The home's own figures, worked out off the window's thread from the stores' lists whenever one
// of them publishes: the sales chart of the chosen period and the quick figures of the month.
#include "core/providers/notifier.h"
#include "features/dashboard/models/dashboard_chart_series.h"

namespace tv {

class ProviderScope;

struct DashboardFigures {
    bool ready = false; // false until the first figures are in
    QString period = QStringLiteral("This Month");
    DashboardChartSeries series{}; // of the period
    Money monthSales{};            // this month's sales, counted as the chart counts them
    Money monthPurchases{};
    Money monthExpenses{};
    Money yesterdaySales{};        // yesterday's credit entries, as today's sales count today's
};

class DashboardFiguresNotifier : public StateNotifier<DashboardFigures> {
    Q_OBJECT
public:
    explicit DashboardFiguresNotifier(ProviderScope& scope);

    // Chooses the chart's period and works the figures out again.
    void setPeriod(const QString& period);

private:
    ProviderScope& m_scope;
};

DashboardFiguresNotifier& dashboardFiguresProvider(ProviderScope& scope);

} // namespace tv
