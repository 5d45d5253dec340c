/*
 * Builds report periods from a preset or a picked day and gives the presets their labels. The
 * clock is passed in as now rather than read here, and the new moments are made by altering a copy
 * of a given one, which carries its time zone along. A range is moved by presets and picks first
 * and goes through applied() last, since a preset or pick may leave the end at the very start of
 * its day.
 */
#include "report_date_range.h"

#include <QtCore/QLocale>

namespace tv {

namespace {

// "N days before today": N × 24 hours back from now, then the start of that day. Keeps now's
// time zone so a range never shifts between the clock's and the system's.
QDateTime startOfDayBefore(const QDateTime& now, int days)
{
    QDateTime moment = now.addSecs(-qint64(days) * 24 * 60 * 60);
    moment.setTime(QTime(0, 0));
    return moment;
}

QDateTime atMidnight(const QDateTime& like, QDate day)
{
    // Copied for its zone: date and time are replaced, the zone stays that of `like`.
    QDateTime moment = like;
    moment.setDate(day);
    moment.setTime(QTime(0, 0));
    return moment;
}

} // namespace

ReportDateRange ReportDateRange::initial(const QDateTime& now)
{
    return {now.addSecs(-qint64(30) * 24 * 60 * 60), now};
}

ReportDateRange ReportDateRange::preset(ReportDatePreset preset, const QDateTime& now)
{
    switch (preset) {
    case ReportDatePreset::today:
        return {startOfDayBefore(now, 0), now};
    // Today is one of the seven days, so six are stepped back: on 20 June the range starts on 14
    // June at 00:00.
    case ReportDatePreset::last7Days:
        return {startOfDayBefore(now, 6), now};
    case ReportDatePreset::last30Days:
        return {startOfDayBefore(now, 29), now};
    case ReportDatePreset::thisMonth:
        return {startOfDayBefore(now, now.date().day() - 1), now};
    case ReportDatePreset::lastMonth: {
        // Going one day back from the 1st finds the previous month's last day whatever its length,
        // and crosses the year in January. From 15 March 2025: 1 March, then 28 February, then 1
        // February.
        const QDate firstOfThis(now.date().year(), now.date().month(), 1);
        const QDate lastOfPrevious = firstOfThis.addDays(-1);
        const QDate firstOfPrevious(lastOfPrevious.year(), lastOfPrevious.month(), 1);
        // The end is the first moment of the last day, so that day counts in full only after
        // applied().
        return {atMidnight(now, firstOfPrevious), atMidnight(now, lastOfPrevious)};
    }
    case ReportDatePreset::last3Months:
        return {startOfDayBefore(now, 89), now};
    }
    // Reached only by a value that is none of the enumerators, as each of them returns above.
    return initial(now);
}

const QList<ReportDatePreset>& ReportDateRange::presets()
{
    static const QList<ReportDatePreset> all = {ReportDatePreset::today,     ReportDatePreset::last7Days,
                                                ReportDatePreset::last30Days, ReportDatePreset::thisMonth,
                                                ReportDatePreset::lastMonth, ReportDatePreset::last3Months};
    return all;
}

QString ReportDateRange::presetLabel(ReportDatePreset preset)
{
    switch (preset) {
    case ReportDatePreset::today:
        return QStringLiteral("Today");
    case ReportDatePreset::last7Days:
        return QStringLiteral("Last 7 days");
    case ReportDatePreset::last30Days:
        return QStringLiteral("Last 30 days");
    case ReportDatePreset::thisMonth:
        return QStringLiteral("This Month");
    case ReportDatePreset::lastMonth:
        return QStringLiteral("Last Month");
    case ReportDatePreset::last3Months:
        return QStringLiteral("Last 3 Months");
    }
    return {};
}

ReportDateRange ReportDateRange::withPickedStart(QDate day) const
{
    // If 10 May is picked as start while the end lies on 3 May, both become 10 May 00:00;
    // applied() then stretches that single moment to a whole day.
    ReportDateRange r{atMidnight(start, day), end};
    if (r.end < r.start)
        r.end = r.start;
    return r;
}

ReportDateRange ReportDateRange::withPickedEnd(QDate day) const
{
    // The picked end is a midnight, so picking the start's own day can cross too: with a start of
    // 5 May 14:00, an end of 5 May 00:00 pulls the start back to 00:00.
    ReportDateRange r{start, atMidnight(end, day)};
    if (r.start > r.end)
        r.start = r.end;
    return r;
}

ReportDateRange ReportDateRange::applied() const
{
    // Applying it twice gives the same range. The start keeps its time of day, so one from
    // initial() still begins in mid-day.
    QDateTime last = end;
    last.setTime(QTime(23, 59, 59));
    return {start, last};
}

QString ReportDateRange::formatDay(const QDateTime& moment)
{
    return QLocale().toString(moment.date(), QStringLiteral("dd MMM yyyy"));
}

} // namespace tv
