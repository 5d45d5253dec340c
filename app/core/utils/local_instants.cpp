/*
 * Turns local times into epoch milliseconds by arithmetic, using one cached offset per local day.
 * A day's offset comes from its midnight and the next one, both cached too, and days that fail the
 * checks go through Qt's own conversion. The caches are filled without a lock, so an instance must
 * not be shared between threads unguarded.
 */
#include "local_instants.h"

namespace tv {

namespace {

constexpr qint64 kDayMs = 86'400'000;
constexpr qint64 kEpochJulianDay = 2'440'588; // 1970-01-01
// Wider than any clock change: an offset that holds this long before a day's first moment and
// after its last leaves none of the day's local times in a gap or twice over.
constexpr qint64 kMarginMs = 3 * 3'600'000;

qint64 offsetAt(qint64 instant)
{
    return qint64(QDateTime::fromMSecsSinceEpoch(instant, Qt::LocalTime).offsetFromUtc()) * 1000;
}

} // namespace

std::optional<qint64> LocalInstants::midnight(qint64 julianDay)
{
    const auto known = m_midnights.find(julianDay);
    if (known != m_midnights.end())
        return known->second;
    const QDateTime local(QDate::fromJulianDay(julianDay), QTime(0, 0));
    std::optional<qint64> instant;
    if (local.isValid())
        instant = local.toMSecsSinceEpoch();
    // A missing midnight is cached too. Each day also asks for the next day's midnight, so
    // consecutive days share one conversion.
    m_midnights.emplace(julianDay, instant);
    return instant;
}

const LocalInstants::Day& LocalInstants::day(qint64 julianDay)
{
    if (m_last && julianDay == m_lastJulianDay)
        return *m_last;
    auto it = m_days.find(julianDay);
    if (it == m_days.end()) {
        Day d;
        const std::optional<qint64> start = midnight(julianDay);
        const std::optional<qint64> end = midnight(julianDay + 1);
        if (start && end && *end - *start == kDayMs) {
            // At UTC+5, 1970-01-02 starts at instant 68,400,000, so the offset is 86,400,000 -
            // 68,400,000 = 18,000,000 ms.
            d.offset = (julianDay - kEpochJulianDay) * kDayMs - *start;
            d.even = offsetAt(*start - kMarginMs) == d.offset && offsetAt(*end + kMarginMs) == d.offset;
        }
        it = m_days.emplace(julianDay, d).first;
    }
    m_lastJulianDay = julianDay;
    // References to unordered_map elements survive a rehash, so this pointer stays good as more
    // days are added.
    m_last = &it->second;
    return it->second;
}

qint64 LocalInstants::msecsOf(const QDateTime& moment)
{
    if (moment.timeSpec() != Qt::LocalTime || !moment.isValid())
        return moment.toMSecsSinceEpoch();
    const qint64 julianDay = moment.date().toJulianDay();
    const Day& d = day(julianDay);
    if (!d.even)
        return moment.toMSecsSinceEpoch();
    return (julianDay - kEpochJulianDay) * kDayMs + moment.time().msecsSinceStartOfDay() - d.offset;
}

} // namespace tv
