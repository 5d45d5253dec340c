/*
 * Draws one headline amount, a line chart and a trend badge for the chosen tab, all read from
 * query notifiers that the card watches but does not own. A change of inputs, tab or period chip
 * is stored first, then subscribe() picks the notifiers that the choice needs, and refresh()
 * redraws from their current state. The notifiers' changed signal leads to the same refresh(), so
 * no answer travels with the signal. The period comes from setInputs(), so until its first call
 * the tab, the chip and a scope reset ask for no figures.
 */
#include "reports_graphs_section.h"

#include "core/app_context.h"
#include "core/providers/provider_scope.h"
#include "core/widgets/buttons.h"
#include "core/widgets/icons.h"
#include "core/widgets/kit_theme.h"
#include "features/reports/screens/hub/reports_graph_figures.h"
#include "features/reports/screens/hub/reports_graph_line_chart.h"
#include "features/reports/screens/hub/reports_graph_tab_button.h"
#include "features/reports/state/analytics_providers.h"
#include "features/reports/state/period_providers.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace tv {

namespace {

// Both colours serve twice in the badge: at full strength for arrow and text, at 12 % opacity for
// the background.
const QColor kReportsGraphRise(0x10, 0xB9, 0x81);
const QColor kReportsGraphFall(0xEF, 0x44, 0x44);

// The trend arrow, pointing down for a fall.
QPixmap reportsGraphTrendIcon(bool rises, const QColor& colour)
{
    // mirrored(false, true) flips only top to bottom, so the falling arrow still runs from left to
    // right.
    const QPixmap up = makeIcon(IconKind::trendingUp, colour, 16).pixmap(16, 16);
    return rises ? up : QPixmap::fromImage(up.toImage().mirrored(false, true));
}

// Refreshes come with every answer: only a changed look restyles.
void reportsGraphStyle(QWidget* widget, const QString& sheet)
{
    // Setting a sheet makes Qt work out the style of the widget and its children anew, even when
    // the text is the same.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

// Null means either that the notifier has been deleted, which clears the QPointer, or that it
// holds no value yet. The pointer leads into the notifier's own state, so use it at once and do
// not keep it across a change.
template <typename T>
const T* reportsGraphValue(const QPointer<ReportQueryNotifier<T>>& notifier)
{
    return notifier && notifier->state().value ? &*notifier->state().value : nullptr;
}

} // namespace

// The functions look a notifier up when they are called, so building the set reads nothing. They
// hold the scope by reference, so it must outlive them.
ReportsGraphSources ReportsGraphSources::providers(ProviderScope& scope)
{
    return {[&scope](ReportPeriod p) -> ReportQueryNotifier<PeriodFigures>& { return reportStatsProvider(scope, p); },
            [&scope](ReportPeriod p) -> ReportQueryNotifier<PeriodBillsSummary>& { return periodBillsSummaryProvider(scope, p); },
            [&scope](ReportPeriod p) -> ReportQueryNotifier<ChartDataSeries>& { return chartDataSeriesProvider(scope, p); },
            [&scope](ReportPeriod p) -> ReportQueryNotifier<double>& { return trendPercentageProvider(scope, p); }};
}

// m_sources is built from m_scope, so the header has to go on declaring m_scope first: members are
// initialised in the order of their declaration.
ReportsGraphsSection::ReportsGraphsSection(QWidget* parent)
    : QFrame(parent), m_scope(AppContext::current().scope()), m_sources(ReportsGraphSources::providers(m_scope))
{
    setObjectName(QStringLiteral("reportsGraphsCard"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    m_title = new QLabel(QStringLiteral("Financial Analytics"), this);
    m_title->setObjectName(QStringLiteral("reportsGraphsTitle"));
    header->addWidget(m_title, 1);
    const QStringList& periods = reports_graph::periodLabels();
    for (int i = 0; i < periods.size(); ++i) {
        KitButton* button = chipButton(periods[i], this);
        button->setObjectName(QStringLiteral("reportsGraphPeriod%1").arg(periods[i]));
        button->setFixedWidth(40);
        // The chip's place in periodLabels() is the index that setChartPeriod() takes, so it is
        // captured by value.
        connect(button, &KitButton::clicked, this, [this, i] { setChartPeriod(i); });
        m_periodButtons.append(button);
        header->addWidget(button);
    }
    column->addLayout(header);

    // The tabs scroll sideways where the card is too narrow for all four: by the wheel, and to
    // the tab that takes the focus or a tap.
    auto* tabScroll = new QScrollArea(this);
    tabScroll->setObjectName(QStringLiteral("reportsGraphTabScroll"));
    tabScroll->setFrameShape(QFrame::NoFrame);
    tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabScroll->setWidgetResizable(true);
    auto* tabRow = new QWidget(tabScroll);
    tabRow->setObjectName(QStringLiteral("reportsGraphTabRow"));
    auto* tabs = new QHBoxLayout(tabRow);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->setSpacing(8);
    for (int i = 0; i < reports_graph::tabs().size(); ++i) {
        const reports_graph::TabLook& look = reports_graph::tabs()[i];
        auto* tab = new ReportsGraphTabButton(look.label, look.colour, tabRow);
        tab->setObjectName(QStringLiteral("reportsGraphTab%1").arg(look.label));
        connect(tab, &QAbstractButton::clicked, this, [this, i, tabScroll, tab] {
            // Scrolling comes before the choice because setChartTab() returns early for the tab
            // already chosen; a tap on a half-hidden chosen tab still brings it into view, with 8
            // pixels to spare.
            tabScroll->ensureWidgetVisible(tab, 8, 0);
            setChartTab(i);
        });
        m_tabs.append(tab);
        tabs->addWidget(tab);
    }
    // The row is stretched to the width of the scroll area, and this takes up the spare room so
    // that the tabs stay together at the leading edge.
    tabs->addStretch(1);
    tabScroll->setWidget(tabRow);
    // The first tab sets the height for the whole row, so tabs() must not be empty.
    tabScroll->setFixedHeight(m_tabs.first()->sizeHint().height() + 2);
    column->addWidget(tabScroll);

    m_chart = new ReportsGraphLineChart(this);
    column->addWidget(m_chart);

    auto* bottom = new QHBoxLayout;
    auto* headline = new QVBoxLayout;
    headline->setSpacing(2);
    m_headlineLabel = new QLabel(this);
    m_headlineLabel->setObjectName(QStringLiteral("reportsGraphHeadlineLabel"));
    m_headlineAmount = new QLabel(this);
    m_headlineAmount->setObjectName(QStringLiteral("reportsGraphHeadlineAmount"));
    m_headlineAmount->setLayoutDirection(Qt::LeftToRight);
    headline->addWidget(m_headlineLabel);
    headline->addWidget(m_headlineAmount);
    bottom->addLayout(headline, 1);
    m_badge = new QFrame(this);
    m_badge->setObjectName(QStringLiteral("reportsGraphTrend"));
    auto* badgeRow = new QHBoxLayout(m_badge);
    badgeRow->setContentsMargins(10, 5, 10, 5);
    badgeRow->setSpacing(4);
    m_badgeIcon = new QLabel(m_badge);
    // The fixed size keeps the arrow's place while refreshTrend() has cleared it, so the text
    // beside it does not shift.
    m_badgeIcon->setFixedSize(16, 16);
    m_badgeText = new QLabel(m_badge);
    m_badgeText->setObjectName(QStringLiteral("reportsGraphTrendText"));
    badgeRow->addWidget(m_badgeIcon);
    badgeRow->addWidget(m_badgeText);
    bottom->addWidget(m_badge, 0, Qt::AlignBottom);
    column->addLayout(bottom);

    m_failure = new QLabel(this);
    m_failure->setObjectName(QStringLiteral("reportsGraphFailure"));
    m_failure->setWordWrap(true);
    m_failure->hide();
    column->addWidget(m_failure);

    // A business switch or sign-out disposes the figures: they are asked for again.
    connect(&m_scope, &ProviderScope::wasReset, this, [this] {
        // refresh() alone would go on reading the notifiers from before the reset, so new ones are
        // fetched first.
        if (m_hasInputs) {
            subscribe();
            refresh();
        }
    });
    restyle();
    // The waiting badge takes its grey from the theme in refreshTrend(), which is why a theme
    // change needs refresh() as well as restyle().
    KitTheme::follow(this, [this] {
        restyle();
        refresh();
    });
}

void ReportsGraphsSection::setInputs(const ReportHubInputs& inputs)
{
    // The first call counts as a change even if its period equals the one m_inputs starts with;
    // otherwise nothing would ever be subscribed.
    const bool periodChanged = !m_hasInputs || inputs.period != m_inputs.period;
    m_inputs = inputs;
    m_hasInputs = true;
    if (periodChanged)
        subscribe();
    // Needed with the same period too: a new currency symbol changes the headline's text but not
    // the notifiers.
    refresh();
}

void ReportsGraphsSection::setChartTab(int index)
{
    // An index out of range goes to the nearest tab: with four tabs -1 becomes 0 and 7 becomes 3.
    index = std::clamp(index, 0, int(reports_graph::tabs().size()) - 1);
    if (index == m_tab)
        return;
    m_tab = index;
    // Before the first inputs only the index is kept; setInputs() then subscribes for it.
    if (m_hasInputs) {
        subscribe();
        refresh();
    }
}

// Moves only the headline to another period. The chart reads m_inputs.period, so its points
// normally compare equal in refresh() and the line stays put.
void ReportsGraphsSection::setChartPeriod(int index)
{
    index = std::clamp(index, 0, int(reports_graph::periodLabels().size()) - 1);
    if (index == m_chartPeriod)
        return;
    m_chartPeriod = index;
    if (m_hasInputs) {
        subscribe();
        refresh();
    }
}

// Swaps the watched notifiers for those that the tab, the chip and the hub's period now call for.
// It reads all three from the members, so they must be stored before the call, and refresh() has
// to follow to show the new notifiers' state.
void ReportsGraphsSection::subscribe()
{
    // The notifiers can be deleted while they are listed here, hence the QPointers; Qt has already
    // dropped the connections of one that is gone. The others lose every connection to this card,
    // so an answer for an earlier choice no longer triggers a redraw.
    for (const QPointer<Notifier>& n : std::as_const(m_watched))
        if (n)
            disconnect(n, nullptr, this, nullptr);
    m_watched.clear();
    const ReportPeriod headline = reports_graph::headlinePeriod(m_chartPeriod);
    m_stats = &m_sources.stats(headline);
    m_series = &m_sources.series(m_inputs.period);
    m_trend = &m_sources.trend(m_inputs.period);
    // Only the sales headline weighs the bills and the chart of its own period: the other tabs
    // leave them unread.
    const bool sales = reports_graph::tabAt(m_tab).tab == reports_graph::Tab::sales;
    // Null on the other tabs, which also keeps a failed read of the bills out of refreshFailure()
    // there.
    m_bills = sales ? &m_sources.bills(headline) : nullptr;
    m_headlineSeries = sales ? &m_sources.series(headline) : nullptr;
    for (Notifier* n : std::initializer_list<Notifier*>{m_stats, m_series, m_trend, m_bills, m_headlineSeries}) {
        if (!n)
            continue;
        // The chart of the hub's period may be the headline's too: one connection each.
        connect(n, &Notifier::changed, this, &ReportsGraphsSection::refresh, Qt::UniqueConnection);
        // A series shared by chart and headline is listed twice; the second disconnect simply
        // finds nothing left to drop.
        m_watched.append(n);
    }
}

// Redraws the whole card whichever notifier spoke up, so each step must bear being repeated with
// nothing changed.
void ReportsGraphsSection::refresh()
{
    markChosenChip(m_periodButtons, m_chartPeriod);
    for (int i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setChosen(i == m_tab);
    const reports_graph::TabLook& look = reports_graph::tabAt(m_tab);
    // isLoading() has to be part of the test below: if the same points come back after a wait,
    // comparing points and colour alone would leave the chart loading.
    if (const ChartDataSeries* series = reportsGraphValue(m_series)) {
        const QList<TimeSeriesPoint>& points = reports_graph::seriesOf(*series, look.tab);
        // A repeated answer leaves the line where it is instead of moving it again.
        if (m_chart->isLoading() || points != m_chart->points() || look.colour != m_chart->colour())
            m_chart->setSeries(points, m_inputs.period, look.colour);
    } else {
        // Without a value for this period the chart is told to wait, rather than being left with
        // the points of the period before.
        m_chart->setLoading(true);
    }
    refreshHeadline();
    refreshTrend();
    refreshFailure();
}

void ReportsGraphsSection::refreshHeadline()
{
    const reports_graph::TabLook& look = reports_graph::tabAt(m_tab);
    m_headlineLabel->setText(look.headline.toUpper());
    std::optional<Money> value;
    // Each tab needs the period's figures; sales needs the bills and the series of the headline's
    // period as well. Until all three are there the value stays empty, so no half-read total
    // appears.
    if (const PeriodFigures* figures = reportsGraphValue(m_stats)) {
        if (look.tab != reports_graph::Tab::sales) {
            value = reports_graph::ledgerHeadline(look.tab, *figures);
        } else {
            const PeriodBillsSummary* bills = reportsGraphValue(m_bills);
            const ChartDataSeries* series = reportsGraphValue(m_headlineSeries);
            if (bills && series)
                value = reports_graph::salesHeadline(bills->salesTotal, reports_graph::seriesTotal(series->sales), figures->totalCreditSales);
        }
    }
    // A figure not read yet is no zero.
    m_headlineAmount->setText(value ? reports_graph::headlineText(m_inputs.currencySymbol, *value) : QStringLiteral("…"));
    reportsGraphStyle(m_headlineAmount, QStringLiteral("font-size: 22px; font-weight: bold; color: %1;").arg(look.colour.name()));
}

void ReportsGraphsSection::refreshTrend()
{
    const double* trend = reportsGraphValue(m_trend);
    // No change counts as a rise: 0 gives a green badge, -0.5 a red one. The member is what
    // trendRises() reports, and it is empty again whenever the value is missing.
    m_trendRises = trend ? std::optional<bool>(*trend >= 0) : std::nullopt;
    if (!trend) {
        m_badgeIcon->clear();
        m_badgeText->setText(QStringLiteral("…"));
        reportsGraphStyle(m_badge, QStringLiteral("#reportsGraphTrend { background: %1; border-radius: 10px; }"
                                                  "#reportsGraphTrendText { font-size: 12px; color: %2; }")
                                       .arg(KitTheme::rgba(KitTheme::colors().bodyMedium, 0.12), KitTheme::colors().bodyMedium.name()));
        return;
    }
    const QColor colour = *m_trendRises ? kReportsGraphRise : kReportsGraphFall;
    m_badgeIcon->setPixmap(reportsGraphTrendIcon(*m_trendRises, colour));
    m_badgeText->setText(reports_graph::trendText(*trend));
    reportsGraphStyle(m_badge, QStringLiteral("#reportsGraphTrend { background: %1; border-radius: 10px; }"
                                              "#reportsGraphTrendText { font-size: 12px; font-weight: bold; color: %2; }")
                                   .arg(KitTheme::rgba(colour, 0.12), colour.name()));
}

// The order of the array decides which message wins: chart, period figures, trend, bills, then the
// headline's series. If both trend and bills failed, the trend's error is shown. A notifier that
// is null counts as no error, and once none is left the line is hidden again.
void ReportsGraphsSection::refreshFailure()
{
    // The first read that failed says so; the figures it left keep their last answer or "…".
    const std::optional<QString> errors[] = {m_series ? m_series->state().error : std::nullopt, m_stats ? m_stats->state().error : std::nullopt,
                                             m_trend ? m_trend->state().error : std::nullopt, m_bills ? m_bills->state().error : std::nullopt,
                                             m_headlineSeries ? m_headlineSeries->state().error : std::nullopt};
    for (const std::optional<QString>& error : errors)
        if (error) {
            m_failure->setText(*error);
            m_failure->show();
            return;
        }
    m_failure->hide();
}

// The rules go by object name, so a name changed in the constructor must change here too. The
// amount and the badge are left out: their colours depend on the tab and the trend, and they carry
// sheets of their own.
void ReportsGraphsSection::restyle()
{
    const ThemeColors& c = KitTheme::colors();
    setStyleSheet(QStringLiteral("#reportsGraphsCard { background: %1; border: 1px solid %2; border-radius: 16px; }"
                                 "#reportsGraphsTitle { font-size: 16px; font-weight: bold; color: %3; }"
                                 "#reportsGraphTabScroll, #reportsGraphTabRow { background: transparent; }"
                                 "#reportsGraphHeadlineLabel { font-size: 11px; font-weight: 600; color: %4; }"
                                 "#reportsGraphFailure { font-size: 12px; color: %5; }")
                      .arg(c.card.name(), c.fieldBorder.name(), c.bodyLarge.name(), c.bodyMedium.name(), c.error.name()));
}

// Gives the text as shown, so in upper case, and empty before the first refresh().
QString ReportsGraphsSection::headlineLabel() const
{
    return m_headlineLabel->text();
}

QString ReportsGraphsSection::headlineAmount() const
{
    return m_headlineAmount->text();
}

QString ReportsGraphsSection::trendText() const
{
    return m_badgeText->text();
}

} // namespace tv

#include "moc_reports_graphs_section.cpp"
