// The time a card of the centre shows, in each language, across the day and month boundaries.
#include "features/notifications/screens/notification_time_text.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Holds notificationTimeText to a table of expected texts in English, Urdu and Roman Urdu. A row
// gives the card's time and its own "now", so the result does not depend on the machine's clock,
// and the texts are compared whole. The rows move from seconds to minutes, to a time of day, to
// yesterday and to a date.
TEST(NotificationCentreTime, EachAgeReadsAsTheLanguageWritesIt)
{
    const AppLocale en;
    const AppLocale ur = AppLocale::fromCode(QStringLiteral("ur"));
    const AppLocale roman = AppLocale::fromCode(QStringLiteral("ur_roman"));
    // Month comes before day, the year is fixed at 2026 and the seconds may be left out.
    const auto at = [](int month, int day, int h, int m, int s = 0) { return QDateTime(QDate(2026, month, day), QTime(h, m, s)); };
    struct Row {
        const char* name;
        AppLocale locale;
        QDateTime time;
        QDateTime now;
        QString expected;
    };
    // Elapsed time counts before the calendar: 23:30 to 00:15 is 45 minutes and reads "45m ago"
    // across midnight, while 22:30 to 00:15 is 105 minutes and names the day.
    const Row rows[] = {
        {"59 s", en, at(3, 10, 12, 0, 1), at(3, 10, 12, 1), "Just now"},
        {"in the future", en, at(3, 10, 12, 5), at(3, 10, 12, 1), "Just now"},
        {"61 s", en, at(3, 10, 12, 0), at(3, 10, 12, 1, 1), "1m ago"},
        {"59 min", en, at(3, 10, 11, 2), at(3, 10, 12, 1), "59m ago"},
        {"same day", en, at(3, 10, 8, 5), at(3, 10, 20, 0), "08:05 AM"},
        {"late last night", en, at(3, 9, 22, 30), at(3, 10, 0, 15), "Yesterday, 10:30 PM"},
        {"across a month's end", en, at(2, 28, 22, 30), at(3, 1, 0, 15), "Feb 28, 10:30 PM"},
        {"45 min across midnight", en, at(3, 9, 23, 30), at(3, 10, 0, 15), "45m ago"},
        {"30 hours, two days back", en, at(3, 8, 22, 0), at(3, 10, 4, 0), "Yesterday, 10:00 PM"},
        {"three days", en, at(3, 7, 9, 15), at(3, 10, 9, 15), "Mar 7, 09:15 AM"},
        {"Urdu just now", ur, at(3, 10, 12, 0, 30), at(3, 10, 12, 1), u"ابھی ابھی"_qs},
        {"Urdu 59 min", ur, at(3, 10, 11, 2), at(3, 10, 12, 1), u"59 منٹ پہلے"_qs},
        {"Urdu yesterday", ur, at(3, 9, 22, 30), at(3, 10, 0, 15), u"کل، 10:30 بعد دوپہر"_qs},
        {"Urdu date", ur, at(3, 7, 9, 15), at(3, 10, 9, 15), u"مارچ 7, 09:15 قبل دوپہر"_qs},
        {"Roman Urdu 5 min", roman, at(3, 10, 11, 56), at(3, 10, 12, 1), "5 minute pehle"},
        {"Roman Urdu yesterday", roman, at(3, 9, 22, 30), at(3, 10, 0, 15), "Kal, 10:30 PM"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(notificationTimeText(row.locale, row.time, row.now), row.expected) << row.name;
}

} // namespace
} // namespace tv
