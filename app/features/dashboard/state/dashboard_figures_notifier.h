#pragma once
// The home's own figures, worked out off the window's thread whenever one of the stores publishes:
// the sales chart of the chosen period and the quick figures of the month from the stores' lists,
// and the sales of today and yesterday read from the books on the database worker.
#include "core/providers/notifier.h"
#include "features/dashboard/models/dashboard_figures.h"

#include <QtCore/QTimer>

#include <functional>

namespace tv {

class AppContext;
class ProviderScope;
struct DashboardFiguresInput;

class DashboardFiguresNotifier : public StateNotifier<DashboardFigures> {
    Q_OBJECT
public:
    // Watches the bills, the ledger, the cash book, the expenses and the combined entry list, and
    // works the figures out at once.
    explicit DashboardFiguresNotifier(ProviderScope& scope);
    ~DashboardFiguresNotifier() override;

    // Chooses the chart's period and works the figures out again; the published figures keep
    // the period they were worked out for (state().period) until the new ones are in.
    void setPeriod(const QString& period);
    const QString& period() const { return m_period; }

    // Asks for the figures again. Requests that come in a burst are worked out once; a result
    // that a newer request overtook while it was being worked out is dropped, not published.
    void recomputeSoon();

    // Runs on the worker before each computation (tests hold the worker there).
    void setBeforeCompute(std::function<void()> hook) { m_beforeCompute = std::move(hook); }
    // How many computations were started, published or not.
    quint64 computationsStarted() const { return m_started; }

private:
    void start();
    void landed(quint64 generation, std::optional<DashboardFigures> figures);
    DashboardFiguresInput input() const;

    ProviderScope& m_scope;
    AppContext& m_context;
    QString m_period = QStringLiteral("This Month");
    QTimer m_coalesce;
    // The newest request, and whether a computation is out on the worker.
    quint64 m_requested = 0;
    bool m_running = false;
    quint64 m_started = 0;
    std::function<void()> m_beforeCompute;
};

DashboardFiguresNotifier& dashboardFiguresProvider(ProviderScope& scope);

} // namespace tv
