#include "dashboard_figures_notifier.h"

#include "core/providers/provider_scope.h"

namespace tv {

DashboardFiguresNotifier::DashboardFiguresNotifier(ProviderScope& scope) : m_scope(scope) {}

void DashboardFiguresNotifier::setPeriod(const QString& period)
{
    DashboardFigures next = state();
    next.period = period;
    setState(std::move(next));
}

DashboardFiguresNotifier& dashboardFiguresProvider(ProviderScope& scope)
{
    return scope.get<DashboardFiguresNotifier>([&scope] { return new DashboardFiguresNotifier(scope); });
}

} // namespace tv
