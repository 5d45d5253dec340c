/*
 * Checks the date arithmetic of report ranges against fixed moments, so results don't depend on
 * the day the tests run. One table covers the presets, each worked out from a given now. The other
 * covers days picked by hand and then passed through applied(), which widens the end to the last
 * second of its day. Both loops name the row through SCOPED_TRACE, so a failure points to its
 * case.
 */
#include "features/reports/models/report_date_range.h"

#include <gtest/gtest.h>

#include <optional>

namespace tv {
namespace {

// Everything is built in UTC, where each midnight exists and no clock change can shift a day
// count.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC);
}

TEST(ReportDateRange, PresetsAsAFunctionOfNow)
{
    using P = ReportDatePreset;
    struct Case {
        const char* name;
        QDateTime now;
        P preset;
        QDate from;                 // at 00:00
        std::optional<QDate> to;    // at 00:00; unset: the moment itself
    };
    const QDateTime mid = at(2025, 3, 5, 14, 30);
    const QDateTime january = at(2026, 1, 15, 10, 0);
    const QDateTime leapFebruary = at(2024, 2, 20, 18, 45);
    const QDateTime leapMarchFirst = at(2024, 3, 1, 8, 0);
    const QDateTime marchFirst = at(2025, 3, 1, 8, 0);
    // The day-count presets include today: from 5 March, 7 days back to 27 February is 2 days of
    // February plus 5 of March. The last 3 months are 90 such days rather than calendar months: 6
    // December to 5 March is 26 + 31 + 28 + 5.
    const Case cases[] = {
        {"today", mid, P::today, {2025, 3, 5}, {}},
        {"last 7 days", mid, P::last7Days, {2025, 2, 27}, {}},
        {"last 30 days", mid, P::last30Days, {2025, 2, 4}, {}},
        {"this month", mid, P::thisMonth, {2025, 3, 1}, {}},
        {"last month", mid, P::lastMonth, {2025, 2, 1}, QDate(2025, 2, 28)},
        {"last 3 months", mid, P::last3Months, {2024, 12, 6}, {}},
        {"January: last month is December before", january, P::lastMonth, {2025, 12, 1}, QDate(2025, 12, 31)},
        {"January: last 30 days reach back a year", january, P::last30Days, {2025, 12, 17}, {}},
        {"January: this month", january, P::thisMonth, {2026, 1, 1}, {}},
        {"leap February: this month", leapFebruary, P::thisMonth, {2024, 2, 1}, {}},
        {"leap February: last month", leapFebruary, P::lastMonth, {2024, 1, 1}, QDate(2024, 1, 31)},
        {"leap February: last 3 months", leapFebruary, P::last3Months, {2023, 11, 23}, {}},
        {"leap March: last month ends on the 29th", leapMarchFirst, P::lastMonth, {2024, 2, 1}, QDate(2024, 2, 29)},
        {"leap March: last 7 days cross the 29th", leapMarchFirst, P::last7Days, {2024, 2, 24}, {}},
        {"leap March: last 30 days", leapMarchFirst, P::last30Days, {2024, 2, 1}, {}},
        {"common March: last 30 days", marchFirst, P::last30Days, {2025, 1, 31}, {}},
        {"common March: last month ends on the 28th", marchFirst, P::lastMonth, {2025, 2, 1}, QDate(2025, 2, 28)},
        {"first of the month: this month is today", marchFirst, P::thisMonth, {2025, 3, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportDateRange r = ReportDateRange::preset(c.preset, c.now);
        EXPECT_EQ(r.start, QDateTime(c.from, QTime(0, 0), Qt::UTC));
        // Only last month has an end of its own, and it is 00:00 of the last day, not the end of
        // that day; the other presets stop at now itself.
        EXPECT_EQ(r.end, c.to ? QDateTime(*c.to, QTime(0, 0), Qt::UTC) : c.now);
    }
    EXPECT_EQ(ReportDateRange::preset(P::thisMonth, marchFirst), ReportDateRange::preset(P::today, marchFirst));
}

TEST(ReportDateRange, PickedDaysKeepStartNoLaterThanEnd)
{
    const QDateTime now = at(2025, 3, 5, 14, 30);
    const ReportDateRange opened = ReportDateRange::initial(now);
    // The opening range goes back 30 full days and keeps the time of day, so it starts one date
    // earlier than the last30Days preset, which gives 4 February at 00:00.
    ASSERT_EQ(opened.start, at(2025, 2, 3, 14, 30));
    struct Case {
        const char* name;
        ReportDateRange picked;
        ReportDateRange applied;
    };
    // The picked column holds the range before applied(). Picking 4 March as the start of 1 to 3
    // March pulls the end along to 4 March, and applied() then makes that 23:59:59 while leaving
    // the start's time alone.
    const Case cases[] = {
        {"untouched", opened, {at(2025, 2, 3, 14, 30), at(2025, 3, 5, 23, 59, 59)}},
        {"today as the end keeps the start's time of day", opened.withPickedEnd({2025, 3, 5}),
         {at(2025, 2, 3, 14, 30), at(2025, 3, 5, 23, 59, 59)}},
        {"a start after the end moves the end to it",
         ReportDateRange{at(2025, 3, 1), at(2025, 3, 3)}.withPickedStart({2025, 3, 4}),
         {at(2025, 3, 4), at(2025, 3, 4, 23, 59, 59)}},
        {"an end before the start moves the start to it",
         ReportDateRange{at(2025, 3, 1), at(2025, 3, 3)}.withPickedEnd({2025, 2, 20}),
         {at(2025, 2, 20), at(2025, 2, 20, 23, 59, 59)}},
        {"a start inside the range leaves the end", ReportDateRange{at(2025, 3, 1), at(2025, 3, 3)}.withPickedStart({2025, 3, 2}),
         {at(2025, 3, 2), at(2025, 3, 3, 23, 59, 59)}},
        {"the last month in January, applied", ReportDateRange::preset(ReportDatePreset::lastMonth, at(2026, 1, 15, 10)),
         {at(2025, 12, 1), at(2025, 12, 31, 23, 59, 59)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.picked.applied(), c.applied);
    }
}

} // namespace
} // namespace tv
