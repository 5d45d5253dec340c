#pragma once
// A stretch of local time, both ends included, that tells whether a record's date falls into it
// without converting the date: a date that carries its zone or offset is compared on its instant,
// a date without one on its wall clock. A list of a hundred thousand dates then costs no
// time-zone look-up per date.
#include <QtCore/QDateTime>

namespace tv {

class DashboardLocalSpan {
public:
    static constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

    DashboardLocalSpan() = default;
    // From the first moment to the last, both local date-times.
    DashboardLocalSpan(const QDateTime& first, const QDateTime& last)
        : m_firstEpoch(first.toMSecsSinceEpoch()), m_lastEpoch(last.toMSecsSinceEpoch()), m_firstWall(wallOf(first)), m_lastWall(wallOf(last))
    {
    }
    // Whole local days, from the first day's 00:00 to the last day's 23:59:59.999.
    static DashboardLocalSpan days(const QDate& firstDay, const QDate& lastDay)
    {
        return {QDateTime(firstDay, QTime(0, 0), Qt::LocalTime), QDateTime(lastDay, QTime(23, 59, 59, 999), Qt::LocalTime)};
    }

    // The moment read once, to test it against several spans.
    struct Moment {
        bool valid = false;
        bool wall = false;
        qint64 ms = 0;
    };
    static Moment momentOf(const QDateTime& when)
    {
        if (!when.isValid())
            return {};
        if (when.timeSpec() == Qt::LocalTime)
            return {true, true, wallOf(when)};
        return {true, false, when.toMSecsSinceEpoch()};
    }

    bool contains(const Moment& m) const
    {
        if (!m.valid)
            return false;
        return m.wall ? m_firstWall <= m.ms && m.ms <= m_lastWall : m_firstEpoch <= m.ms && m.ms <= m_lastEpoch;
    }
    bool contains(const QDateTime& when) const { return contains(momentOf(when)); }

private:
    // The wall clock of a local date-time as milliseconds, read as if it were UTC.
    static qint64 wallOf(const QDateTime& local) { return local.date().toJulianDay() * kDayMs + local.time().msecsSinceStartOfDay(); }

    qint64 m_firstEpoch = 0;
    qint64 m_lastEpoch = -1;
    qint64 m_firstWall = 0;
    qint64 m_lastWall = -1;
};

} // namespace tv
