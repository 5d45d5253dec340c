#pragma once
// The rules of the hub's "Financial Analytics" card: its four tabs and their colours, the D/W/M
// switch, the headline figure of each tab, the trend badge's text and which points of the chart
// carry a label. Texts stay English, as the report screens are.
#include "core/utils/money.h"
#include "features/ledger/services/ledger_totals.h"
#include "features/reports/models/business_overview.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>

namespace tv {

struct PeriodFigures;

namespace reports_graph {

enum class Tab { sales, recovery, expenses, profit };

struct TabLook {
    Tab tab;
    QString label;
    QColor colour;
    QString headline;
};
// In the order the card shows them: Sales, Recovery, Expenses, Profit.
const QList<TabLook>& tabs();
const TabLook& tabAt(int index);

// "D", "W", "M": the period of the headline.
const QStringList& periodLabels();
ReportPeriod headlinePeriod(int periodIndex);

const QList<TimeSeriesPoint>& seriesOf(const ChartDataSeries& series, Tab tab);
Money seriesTotal(const QList<TimeSeriesPoint>& points);
// False for no points or points that are all zero.
bool hasData(const QList<TimeSeriesPoint>& points);

// The sales headline: the period's bills when they pass the ledger's credit sales, else the
// chart's sales when they do, else the credit sales.
Money salesHeadline(Money bills, Money seriesSales, Money creditSales);
// The other tabs' headline, from the period's totals.
Money ledgerHeadline(Tab tab, const PeriodFigures& figures);
// "Rs. 1,234", "Rs. -1,234": whole units truncated toward zero, thousands grouped.
QString headlineText(const QString& symbol, Money value);
// "+0.0%", "-12.3%".
QString trendText(double percent);

// Up to ten points every point is labelled; from eleven, every fifth from the first.
bool labelShownAt(int index, int count);
// "HH:mm" of a day, the short weekday of a week, the day of a month, the short month of a year.
QString pointLabel(const QDateTime& date, ReportPeriod period);

} // namespace reports_graph
} // namespace tv
