#pragma once
// The cash book's History range and the working values of its month and date-range sheet: the
// presets, the year stepper, the month grid, the two date pickers and what "Apply" yields. Plain
// values over the moment of opening, so every rule is checked without widgets.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tv {

// The History's range as the screen holds it.
struct CashBookRange {
    QDateTime start;
    QDateTime end;
    // Once a range is applied from the History header, the list starts exactly at its start.
    bool customApplied = false;

    // The first of now's month at 00:00 up to the moment of opening plus one day.
    static CashBookRange initial(const QDateTime& now);

    // The days the History lists, newest first from last back to first: the end never after
    // today; until a range is applied, the start not before the earlier of the business's first
    // day and the first entry's day; an end before the start lists the start alone.
    struct Days {
        QDate first;
        QDate last;
        int count() const { return int(first.daysTo(last)) + 1; }
    };
    Days days(const QDate& today, const std::optional<QDate>& businessFirstDay, const std::optional<QDate>& firstEntryDay) const;

    // The header chip: "01 Dec 26 | 21 Dec 26".
    QString chipText() const;
    // "Selected: 01 Dec 2026 to 21 Dec 2026", the report options' line for this range.
    QString selectedText() const;
};

enum class CashRangePreset { thisMonth, lastMonth, today, last30Days };

// What the month and date-range sheet edits until "Apply".
class CashRangeDraft {
public:
    CashRangeDraft(const QDateTime& now, const QDateTime& start, const QDateTime& end);

    QDateTime now() const { return m_now; }
    int shownYear() const { return m_shownYear; }
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }

    void choose(CashRangePreset preset);
    bool highlighted(CashRangePreset preset) const;

    // The left chevron goes back without limit; the right one only up to now's year.
    void yearBack() { --m_shownYear; }
    bool canYearForward() const { return m_shownYear < m_now.date().year(); }
    void yearForward();

    // Month 1 to 12 of the shown year.
    bool monthEnabled(int month) const;
    bool monthSelected(int month) const;
    void selectMonth(int year, int month);

    // The pickers' limits: 1 January 2020 up to today.
    static QDate firstPickable() { return QDate(2020, 1, 1); }
    QDate lastPickable() const { return m_now.date(); }
    // The day a picker opens on: the value kept inside the picker's limits.
    QDate pickerInitial(const QDateTime& value) const;
    // A picked day at 00:00 replaces one end; the other follows when they would cross.
    void pickFrom(const QDate& day);
    void pickTo(const QDate& day);

    // What "Apply" yields: the start unchanged, the end at 23:59:59 of its day.
    CashBookRange applied() const;

private:
    QDateTime m_now;
    int m_shownYear;
    QDateTime m_start;
    QDateTime m_end;
};

// The days that hold every entry of a till, for the Entire Report.
inline const QDate kEverFirst{1900, 1, 1};
inline const QDate kEverLast{9999, 12, 31};

// File names of the cash reports.
namespace cash_report_files {
QString forRange(const QDate& start, const QDate& end);
QString entire(const QDate& today);
QString forDay(const QDate& day);
} // namespace cash_report_files

} // namespace tv
