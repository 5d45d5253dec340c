#include "core/utils/local_instants.h"

#include "features/dashboard/dashboard_fixed_zone.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Local times of days around clock changes, each turned into an instant by the day's offset,
// against Qt's own conversion of every one of them: the changes at midnight, half an hour
// wide, of a whole day, and the hour that comes twice, whose two sittings carry which of them
// they are.
TEST(LocalInstantsTest, EveryLocalTimeGivesQtsOwnInstant)
{
    struct Case {
        const char* zone;
        QDate from;
        QDate to;
    };
    const QList<Case> cases{
        {"PKT-5", QDate(2025, 12, 25), QDate(2026, 1, 5)},
        {"Asia/Karachi", QDate(2008, 5, 25), QDate(2008, 11, 5)}, // summer time from midnight to midnight
        {"Europe/London", QDate(2024, 3, 25), QDate(2024, 4, 2)},
        {"Europe/London", QDate(2024, 10, 22), QDate(2024, 10, 31)},
        {"America/Sao_Paulo", QDate(2018, 10, 30), QDate(2018, 11, 8)}, // midnight skipped
        {"America/Sao_Paulo", QDate(2019, 2, 12), QDate(2019, 2, 21)}, // the day's last hour twice
        {"Australia/Lord_Howe", QDate(2024, 4, 3), QDate(2024, 4, 10)}, // half an hour back
        {"Pacific/Apia", QDate(2011, 12, 25), QDate(2012, 1, 4)}, // a whole day skipped
        {"America/Havana", QDate(2024, 3, 7), QDate(2024, 3, 13)}, // midnight skipped
        {"America/Havana", QDate(2024, 10, 30), QDate(2024, 11, 6)}, // the first hour after midnight twice
    };
    // An odd step, so times fall on every minute, second and millisecond of the hours around
    // the changes.
    constexpr qint64 kStepMs = 7 * 60'000 + 13'503;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const test::DashboardFixedZone zone(c.zone);
        LocalInstants instants;
        int compared = 0;
        const auto check = [&](const QDateTime& moment) {
            ++compared;
            const qint64 expected = moment.toMSecsSinceEpoch();
            const qint64 got = instants.msecsOf(moment);
            if (got != expected)
                ADD_FAILURE() << qPrintable(moment.toString(Qt::ISODateWithMs)) << " (" << (moment.isDaylightTime() ? "summer" : "standard")
                              << "): " << got << " instead of " << expected;
            return got == expected;
        };
        // Local times as a form sets them, day by day, and instants as a sync reads them.
        bool same = true;
        for (QDate d = c.from; d < c.to && same; d = d.addDays(1))
            for (qint64 ms = 0; ms < 86'400'000 && same; ms += kStepMs)
                same = check(QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(ms))));
        const qint64 end = QDateTime(c.to, QTime(0, 0)).toMSecsSinceEpoch();
        for (qint64 u = QDateTime(c.from, QTime(0, 0)).toMSecsSinceEpoch(); u < end && same; u += kStepMs)
            same = check(QDateTime::fromMSecsSinceEpoch(u, Qt::LocalTime));
        EXPECT_GT(compared, 2000);
    }
}

// Which sitting of a local time that comes twice the C library takes depends on the offset it
// met last: after a time of the next day, the midnight before Havana's hour that comes twice
// reads as its second sitting, and a day measured from it alone would look like any other.
TEST(LocalInstantsTest, AnHourThatComesTwiceKeepsBothSittings)
{
    const test::DashboardFixedZone zone("America/Havana");
    ASSERT_GT(QDateTime(QDate(2024, 11, 4), QTime(12, 0)).toMSecsSinceEpoch(), 0);
    LocalInstants instants;
    // The 3rd from its first midnight to 01:30, the hour after midnight twice.
    const qint64 from = QDateTime(QDate(2024, 11, 3), QTime(4, 0), Qt::UTC).toMSecsSinceEpoch();
    for (qint64 u = from; u <= from + 150 * 60'000; u += 10 * 60'000) {
        const QDateTime moment = QDateTime::fromMSecsSinceEpoch(u, Qt::LocalTime);
        EXPECT_EQ(instants.msecsOf(moment), u) << qPrintable(moment.toString(Qt::ISODate)) << (moment.isDaylightTime() ? " summer" : " standard");
    }
}

TEST(LocalInstantsTest, OtherThanLocalTimesAreTakenAsTheyAre)
{
    const test::DashboardFixedZone zone("Europe/London");
    LocalInstants instants;
    const QList<QDateTime> moments{
        QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC),
        QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::OffsetFromUTC, 5 * 3600),
        QDateTime(QDate(2024, 3, 31), QTime(1, 30)), // not a London time: clocks skip it
        QDateTime(),
    };
    for (const QDateTime& m : moments)
        EXPECT_EQ(instants.msecsOf(m), m.toMSecsSinceEpoch()) << qPrintable(m.toString(Qt::ISODate));
}

} // namespace
} // namespace tv
