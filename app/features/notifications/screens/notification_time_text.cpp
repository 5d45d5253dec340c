#include "notification_time_text.h"

#include "l10n/shown_dates.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

namespace tv {

namespace {

QString notificationClockText(const AppLocale& locale, const QDateTime& time)
{
    return shownClockTime(locale, time.time());
}

QString notificationDateText(const AppLocale& locale, const QDateTime& time)
{
    return shownDate(locale, time.date(), QStringLiteral("MMM d")) + QStringLiteral(", ") + notificationClockText(locale, time);
}

} // namespace

QString notificationTimeText(const AppLocale& locale, const QDateTime& time, const QDateTime& now)
{
    const QDateTime localTime = time.toLocalTime();
    const QDateTime localNow = now.toLocalTime();
    const qint64 seconds = localTime.secsTo(localNow);
    if (seconds < 60)
        return translate(locale, QStringLiteral("Just now"));
    if (seconds < 3600) {
        // The minutes written as the language writes its numbers.
        const QLocale numbers = locale.isUrdu() ? QLocale(QLocale::Urdu, QLocale::Pakistan) : QLocale::c();
        return translate(locale, QStringLiteral("%1m ago")).arg(numbers.toString(seconds / 60));
    }
    const QString yesterday = translate(locale, QStringLiteral("Yesterday, %1"));
    if (seconds < 24 * 3600) {
        // Within a day the calendar decides: the same day of the month shows the clock, the one
        // before it says yesterday, and across a month's end the date is written out.
        const int day = localTime.date().day();
        if (day == localNow.date().day())
            return notificationClockText(locale, localTime);
        if (day == localNow.date().day() - 1)
            return yesterday.arg(notificationClockText(locale, localTime));
        return notificationDateText(locale, localTime);
    }
    if (seconds < 48 * 3600)
        return yesterday.arg(notificationClockText(locale, localTime));
    return notificationDateText(locale, localTime);
}

} // namespace tv
