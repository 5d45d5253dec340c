#pragma once
// The period a report is built for, and how the date-range sheet's presets and date picks move it.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

enum class ReportDatePreset { today, last7Days, last30Days, thisMonth, lastMonth, last3Months };

// A report period of two local date-times. While it is being chosen, start is never later than
// end; applied() turns it into what the report builders read: whole calendar days up to end's.
struct ReportDateRange {
    QDateTime start;
    QDateTime end;

    // What the sheet opens with: the moment 30 × 24 hours before now, up to now.
    static ReportDateRange initial(const QDateTime& now);
    static ReportDateRange preset(ReportDatePreset preset, const QDateTime& now);
    // The presets in the order the sheet offers them, and their chip texts.
    static const QList<ReportDatePreset>& presets();
    static QString presetLabel(ReportDatePreset preset);

    // The picker offers 1 January 2020 up to today.
    static QDate earliestPickable() { return QDate(2020, 1, 1); }
    static QDate latestPickable(const QDateTime& now) { return now.date(); }

    // A picked day (at 00:00) replaces one end; the other end follows it when they would cross.
    ReportDateRange withPickedStart(QDate day) const;
    ReportDateRange withPickedEnd(QDate day) const;
    // The start unchanged, the end at 23:59:59 of its day.
    ReportDateRange applied() const;

    // A tile's date: "05 Mar 2025", in English whatever the system's language.
    static QString formatDay(const QDateTime& moment);

    bool operator==(const ReportDateRange&) const = default;
};

} // namespace tv
