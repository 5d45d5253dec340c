#pragma once
// Local dates and times of a long list turned into instants. Each conversion of a local time
// asks the C library for the zone's offset, which costs more than all the other work a list of
// 200,000 entries does per entry; the offset of a local day is asked for once instead, and
// used for every time of that day that no clock change can make ambiguous.
#include <QtCore/QDateTime>

#include <optional>
#include <unordered_map>

namespace tv {

class LocalInstants {
public:
    // The moment's milliseconds since the epoch, as QDateTime::toMSecsSinceEpoch gives them.
    qint64 msecsOf(const QDateTime& moment);

private:
    // A local day's offset from UTC in milliseconds, when the whole day has that one offset.
    struct Day {
        qint64 offset = 0;
        bool even = false;
    };
    const Day& day(qint64 julianDay);
    // The instant of the day's local midnight; none when the midnight is not a valid local time.
    std::optional<qint64> midnight(qint64 julianDay);

    std::unordered_map<qint64, Day> m_days;
    std::unordered_map<qint64, std::optional<qint64>> m_midnights;
    // Entries of a list come day by day: the last day asked for needs no look-up.
    qint64 m_lastJulianDay = 0;
    const Day* m_last = nullptr;
};

} // namespace tv
