/*
 * Holds the rules of the analytics card as functions that depend on their arguments and a few
 * constant tables, with no state that changes between calls. A tab index leads through tabAt to a
 * Tab, which selects both a chart series and a headline figure. Sales can weigh three sources in
 * salesHeadline, while ledgerHeadline takes a tab's figure from the period's totals alone. The
 * remaining functions turn amounts, percentages and dates into the texts shown.
 */
#include "reports_graph_figures.h"

#include "features/reports/models/period_figures.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

namespace tv::reports_graph {

namespace {

// A fixed locale keeps the digit grouping and the day and month names the same whatever the
// system's language is.
QLocale reportsGraphLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

const QList<TabLook>& tabs()
{
    // Built on the first call and kept until the program ends, so the references returned here and
    // by tabAt stay valid.
    static const QList<TabLook> looks{
        {Tab::sales, QStringLiteral("Sales"), QColor(0x63, 0x66, 0xF1), QStringLiteral("Total Sales")},
        {Tab::recovery, QStringLiteral("Recovery"), QColor(0x10, 0xB9, 0x81), QStringLiteral("Total Recovery")},
        {Tab::expenses, QStringLiteral("Expenses"), QColor(0xEF, 0x44, 0x44), QStringLiteral("Total Expenses")},
        {Tab::profit, QStringLiteral("Profit"), QColor(0xF5, 0x9E, 0x0B), QStringLiteral("Total Profit")},
    };
    return looks;
}

const TabLook& tabAt(int index)
{
    const QList<TabLook>& all = tabs();
    // An index outside the list takes the nearest end: -1 gives Sales and 9 gives Profit.
    return all[std::clamp(index, 0, int(all.size()) - 1)];
}

const QStringList& periodLabels()
{
    static const QStringList labels{QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("M")};
    return labels;
}

ReportPeriod headlinePeriod(int periodIndex)
{
    switch (periodIndex) {
    case 1:
        return ReportPeriod::weekly;
    case 2:
        return ReportPeriod::monthly;
    // Index 0 and every unknown index mean the daily period.
    default:
        return ReportPeriod::daily;
    }
}

const QList<TimeSeriesPoint>& seriesOf(const ChartDataSeries& series, Tab tab)
{
    switch (tab) {
    case Tab::sales:
        return series.sales;
    case Tab::recovery:
        return series.recovery;
    case Tab::expenses:
        return series.expenses;
    case Tab::profit:
        break;
    }
    return series.profit;
}

Money seriesTotal(const QList<TimeSeriesPoint>& points)
{
    Money sum;
    for (const TimeSeriesPoint& p : points)
        sum += p.value;
    return sum;
}

bool hasData(const QList<TimeSeriesPoint>& points)
{
    // Looks at each point rather than at the sum: +50 and -50 add up to zero but still count as
    // data.
    return std::any_of(points.cbegin(), points.cend(), [](const TimeSeriesPoint& p) { return !p.value.isZero(); });
}

Money salesHeadline(Money bills, Money seriesSales, Money creditSales)
{
    // This is an order of preference, not a maximum: bills of 500, chart sales of 900 and credit
    // sales of 300 give 500. On a tie with the credit sales the credit sales are returned.
    if (bills > creditSales)
        return bills;
    if (seriesSales > creditSales)
        return seriesSales;
    return creditSales;
}

Money ledgerHeadline(Tab tab, const PeriodFigures& figures)
{
    switch (tab) {
    case Tab::recovery:
        return figures.totalCollection;
    case Tab::expenses:
        return figures.totalPaymentsGiven;
    case Tab::profit:
        return figures.profit();
    case Tab::sales:
        break;
    }
    return figures.totalCreditSales;
}

QString headlineText(const QString& symbol, Money value)
{
    // Integer division truncates toward zero: 999.99 shows 999 and -1234.90 shows -1,234.
    const qint64 whole = value.paisas() / 100;
    // An amount between -1 and 0, such as -0.50, has become 0 by now and is shown without a minus
    // sign.
    return symbol + u' ' + reportsGraphLocale().toString(whole);
}

QString trendText(double percent)
{
    // A negative zero also passes this test, and std::abs strips its sign so that the plus is not
    // followed by a minus.
    if (percent >= 0)
        return u'+' + QString::number(std::abs(percent), 'f', 1) + u'%';
    return QString::number(percent, 'f', 1) + u'%';
}

bool labelShownAt(int index, int count)
{
    if (index < 0 || index >= count)
        return false;
    // With 30 points the labels fall on 0, 5, 10, 15, 20 and 25; with 31 the last point, 30, gets
    // one too.
    return count <= 10 || index % 5 == 0;
}

QString pointLabel(const QDateTime& date, ReportPeriod period)
{
    // Converted first, because a moment kept in UTC can fall on another hour, day or month in
    // local time.
    const QDateTime local = date.toLocalTime();
    switch (period) {
    case ReportPeriod::daily:
        return local.toString(QStringLiteral("HH:mm"));
    case ReportPeriod::weekly:
        return reportsGraphLocale().toString(local.date(), QStringLiteral("ddd"));
    case ReportPeriod::monthly:
        return QString::number(local.date().day());
    case ReportPeriod::yearly:
        break;
    }
    return reportsGraphLocale().toString(local.date(), QStringLiteral("MMM"));
}

} // namespace tv::reports_graph
