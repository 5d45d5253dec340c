#pragma once
// The hub's "Financial Analytics" card: sales, recovery, expenses and profit as a headline total and a line chart of the period, with the trend of collections.
#include "features/reports/screens/hub/report_hub_inputs.h"
#include "features/reports/screens/hub/reports_graph_sources.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <optional>

class QLabel;

namespace tv {

class KitButton;
class Notifier;
class ProviderScope;
class ReportsGraphLineChart;
class ReportsGraphTabButton;
template <typename T>
class ReportQueryNotifier;
struct ChartDataSeries;
struct PeriodBillsSummary;
struct PeriodFigures;

class ReportsGraphsSection : public QFrame {
    Q_OBJECT
public:
    explicit ReportsGraphsSection(QWidget* parent = nullptr);

    // The hub's period, business and currency changed (also once after it is made).
    void setInputs(const ReportHubInputs& inputs);
    // Before the first inputs: where the figures are read from (the providers by default).
    void setSources(ReportsGraphSources sources) { m_sources = std::move(sources); }

    // 0 Sales, 1 Recovery, 2 Expenses, 3 Profit.
    void setChartTab(int index);
    int chartTab() const { return m_tab; }
    // 0 "D", 1 "W", 2 "M": the period of the headline, not of the chart.
    void setChartPeriod(int index);
    int chartPeriod() const { return m_chartPeriod; }

    ReportsGraphLineChart* chart() const { return m_chart; }
    QString headlineLabel() const;
    QString headlineAmount() const;
    QString trendText() const;
    // Whether the badge shows a rise (green) rather than a fall (red); none while it is read.
    std::optional<bool> trendRises() const { return m_trendRises; }

private:
    void subscribe();
    void refresh();
    void refreshHeadline();
    void refreshTrend();
    void refreshFailure();
    void restyle();

    ProviderScope& m_scope;
    ReportsGraphSources m_sources;
    ReportHubInputs m_inputs;
    bool m_hasInputs = false;
    // Kept as long as the hub: the card starts on Sales and "D" each time the hub opens.
    int m_tab = 0;
    int m_chartPeriod = 0;
    std::optional<bool> m_trendRises;
    QList<QPointer<Notifier>> m_watched;
    QPointer<ReportQueryNotifier<PeriodFigures>> m_stats;
    QPointer<ReportQueryNotifier<PeriodBillsSummary>> m_bills;
    QPointer<ReportQueryNotifier<ChartDataSeries>> m_headlineSeries;
    QPointer<ReportQueryNotifier<ChartDataSeries>> m_series;
    QPointer<ReportQueryNotifier<double>> m_trend;
    QList<KitButton*> m_periodButtons;
    QList<ReportsGraphTabButton*> m_tabs;
    ReportsGraphLineChart* m_chart = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_headlineLabel = nullptr;
    QLabel* m_headlineAmount = nullptr;
    QFrame* m_badge = nullptr;
    QLabel* m_badgeIcon = nullptr;
    QLabel* m_badgeText = nullptr;
    QLabel* m_failure = nullptr;
};

} // namespace tv
