#include "shown_dates.h"

#include <QtCore/QLocale>

namespace tv {

namespace {

QLocale dateLocale(const AppLocale& locale)
{
    return locale.isUrdu() ? QLocale(QLocale::Urdu, QLocale::Pakistan) : QLocale::c();
}

} // namespace

QString shownDate(const AppLocale& locale, const QDate& date, const QString& format)
{
    return dateLocale(locale).toString(date, format);
}

QString shownDateTime(const AppLocale& locale, const QDateTime& when, const QString& format)
{
    return dateLocale(locale).toString(when, format);
}

QString shownClockTime(const AppLocale& locale, const QTime& time)
{
    const bool morning = time.hour() < 12;
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString clock = QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
    // The toolkit's Urdu data writes the halves of the day in English; a shop reads them as
    // before and after noon.
    if (locale.isUrdu())
        return clock + u' ' + (morning ? QStringLiteral("قبل دوپہر") : QStringLiteral("بعد دوپہر"));
    return clock + u' ' + (morning ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace tv
