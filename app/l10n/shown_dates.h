#pragma once
// Dates and clock times as the screens write them in the interface language: digits stay Latin,
// month and day names and the half of the day follow the language. Roman Urdu reads them in English.
#include "app_locale.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QTime>

namespace tv {

// The date in a QDate format ("d MMM", "dd MMM", "MMM"): "14 Dec", in Urdu "14 دسمبر".
QString shownDate(const AppLocale& locale, const QDate& date, const QString& format);
// The same for a moment in a QDateTime format ("dd MMM yyyy", "dd/MM/yyyy HH:mm").
QString shownDateTime(const AppLocale& locale, const QDateTime& when, const QString& format);
// "02:35 PM", in Urdu "02:35 بعد دوپہر".
QString shownClockTime(const AppLocale& locale, const QTime& time);

} // namespace tv
