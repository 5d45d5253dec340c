/*
 * Works out which days the cash history covers and how a sheet's edits change them. A draft starts
 * from the range in use, its presets, month grid and pickers rewrite the two ends, and applied()
 * turns the result into a new range marked as custom. That mark matters later: days() raises the
 * start to the first known day only while it is unset. The moment of opening is passed in and
 * kept, so one draft has the same idea of today throughout.
 */
#include "cash_book_range.h"

#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

namespace tv {

namespace {

QDateTime midnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

QDate firstOfMonth(const QDate& day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate previousMonthStart(const QDate& day)
{
    return firstOfMonth(day).addMonths(-1);
}

QString english(const QDateTime& moment, const QString& format)
{
    return shownDate(localeProvider().state(), moment.date(), format);
}

QString compact(const QDate& day)
{
    return day.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

// Opened on 21 December this runs from 1 December 00:00 to the same time on 22 December. days()
// cuts the extra day off again, while code that uses the end directly still reaches entries dated
// tomorrow.
CashBookRange CashBookRange::initial(const QDateTime& now)
{
    return CashBookRange{midnight(firstOfMonth(now.date())), now.addSecs(86'400), false};
}

CashBookRange::Days CashBookRange::days(const QDate& today, const std::optional<QDate>& businessFirstDay,
                                        const std::optional<QDate>& firstEntryDay) const
{
    QDate first = start.date();
    // With a start of 1 December, a business dating from the 10th and a first entry on the 5th,
    // the list starts on the 5th. The floor only moves the start later, and with neither day known
    // the start stays.
    if (!customApplied) {
        std::optional<QDate> floor = businessFirstDay;
        if (firstEntryDay && (!floor || *firstEntryDay < *floor))
            floor = firstEntryDay;
        if (floor && *floor > first)
            first = *floor;
    }
    QDate last = end.date();
    if (last > today)
        last = today;
    // A range lying wholly after today ends up here, since its end was just pulled back before its
    // start. It lists one day, so count() is never below 1.
    if (last < first)
        last = first;
    return Days{first, last};
}

QString CashBookRange::chipText() const
{
    return english(start, QStringLiteral("dd MMM yy")) + QStringLiteral(" | ") + english(end, QStringLiteral("dd MMM yy"));
}

QString CashBookRange::selectedText() const
{
    return translate(QStringLiteral("Selected: ")) + english(start, QStringLiteral("dd MMM yyyy")) + translate(QStringLiteral(" to ")) +
           english(end, QStringLiteral("dd MMM yyyy"));
}

CashRangeDraft::CashRangeDraft(const QDateTime& now, const QDateTime& start, const QDateTime& end)
    : m_now(now), m_shownYear(start.date().year()), m_start(start), m_end(end)
{
}

void CashRangeDraft::choose(CashRangePreset preset)
{
    const QDate today = m_now.date();
    switch (preset) {
    case CashRangePreset::thisMonth:
        m_start = midnight(firstOfMonth(today));
        m_end = m_now;
        m_shownYear = today.year();
        break;
    // The shown year follows the month found, not today: in January the previous month is December
    // of the year before. Its first day plus daysInMonth() - 1 gives the last day, so a February
    // of 29 days ends on the 29th.
    case CashRangePreset::lastMonth: {
        const QDate first = previousMonthStart(today);
        m_start = midnight(first);
        m_end = midnight(first.addDays(first.daysInMonth() - 1));
        m_shownYear = first.year();
        break;
    }
    case CashRangePreset::today:
        m_start = m_now;
        m_end = m_now;
        m_shownYear = today.year();
        break;
    case CashRangePreset::last30Days:
        // Today and the 29 days before it, the time of day kept.
        m_start = m_now.addSecs(-29LL * 86'400);
        m_end = m_now;
        break;
    }
}

// Compares days and not times, so a start at midnight and one at the moment of opening count
// alike. On the first of a month thisMonth and today can both be highlighted; last30Days never is.
bool CashRangeDraft::highlighted(CashRangePreset preset) const
{
    const QDate today = m_now.date();
    const QDate s = m_start.date();
    const QDate e = m_end.date();
    switch (preset) {
    case CashRangePreset::thisMonth:
        return s == firstOfMonth(today) && e.day() == today.day();
    case CashRangePreset::lastMonth: {
        const QDate first = previousMonthStart(today);
        return s == first && e.day() == first.daysInMonth() && e.month() == first.month();
    }
    case CashRangePreset::today:
        return s == today && e.day() == today.day();
    case CashRangePreset::last30Days:
        return false;
    }
    return false;
}

void CashRangeDraft::yearForward()
{
    if (canYearForward())
        ++m_shownYear;
}

// Only now's own year has months that are still to come; in an earlier year all twelve can be
// chosen.
bool CashRangeDraft::monthEnabled(int month) const
{
    return !(m_shownYear == m_now.date().year() && month > m_now.date().month());
}

// Looks at the start alone, which must be the first day of the month in the shown year.
bool CashRangeDraft::monthSelected(int month) const
{
    return m_start.date() == QDate(m_shownYear, month, 1);
}

void CashRangeDraft::selectMonth(int year, int month)
{
    const QDate first(year, month, 1);
    m_start = midnight(first);
    const bool current = year == m_now.date().year() && month == m_now.date().month();
    // The running month ends at the moment of opening, a past one at midnight of its last day;
    // applied() later stretches either to the end of that day.
    m_end = current ? m_now : midnight(first.addDays(first.daysInMonth() - 1));
}

QDate CashRangeDraft::pickerInitial(const QDateTime& value) const
{
    const QDate day = value.date();
    if (day < firstPickable())
        return firstPickable();
    if (day > lastPickable())
        return lastPickable();
    return day;
}

// With a range of 5 to 10 March, picking 12 March as the start moves the end to the 12th as well,
// leaving one day instead of a reversed range. pickTo() does the same the other way round.
void CashRangeDraft::pickFrom(const QDate& day)
{
    m_start = midnight(day);
    if (m_end < m_start)
        m_end = m_start;
}

void CashRangeDraft::pickTo(const QDate& day)
{
    m_end = midnight(day);
    if (m_start > m_end)
        m_start = m_end;
}

CashBookRange CashRangeDraft::applied() const
{
    return CashBookRange{m_start, QDateTime(m_end.date(), QTime(23, 59, 59)), true};
}

namespace cash_report_files {

// Year, month and day without separators let the names sort by date, as in
// CashReport_20261201_20261221.pdf.
QString forRange(const QDate& start, const QDate& end)
{
    return QStringLiteral("CashReport_") + compact(start) + u'_' + compact(end) + QStringLiteral(".pdf");
}

QString entire(const QDate& today)
{
    return QStringLiteral("CashReport_Entire_") + compact(today) + QStringLiteral(".pdf");
}

QString forDay(const QDate& day)
{
    return QStringLiteral("CashReport_") + compact(day) + QStringLiteral(".pdf");
}

} // namespace cash_report_files

} // namespace tv
