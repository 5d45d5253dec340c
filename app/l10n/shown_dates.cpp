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

QString shownClockTime(const AppLocale& locale, const QTime& time)
{
    const QString clock = QLocale::c().toString(time, QStringLiteral("hh:mm"));
    const bool morning = time.hour() < 12;
    // The toolkit's Urdu data writes the halves of the day in English; a shop reads them as
    // before and after noon.
    if (locale.isUrdu())
        return clock + u' ' + (morning ? QStringLiteral("قبل دوپہر") : QStringLiteral("بعد دوپہر"));
    return clock + u' ' + (morning ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace tv
