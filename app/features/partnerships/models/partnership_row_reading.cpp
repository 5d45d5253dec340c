/*
 * Reads typed values out of loosely typed rows and turns fields back into map values. Each reader
 * starts at valueOf, which folds a missing key, an invalid value and a null into one case, and
 * then applies its own fallback. Dates take a further step through parsedValue and parsed. The
 * only input besides the arguments is the clock, asked when a required date cannot be read.
 */
#include "partnership_row_reading.h"

#include "core/utils/clock.h"

#include <QtCore/QTimeZone>

#include <cmath>

namespace tv::partnership_rows {

namespace {

QVariant valueOf(const QVariantMap& row, const char* key)
{
    const auto it = row.constFind(QLatin1String(key));
    if (it == row.constEnd() || !it->isValid() || it->isNull())
        return {};
    return *it;
}

// A bare date is local midnight; a time without a zone is local time; a zoned one is shown in
// local time. Invalid when the text is no ISO-8601 date or date-time.
QDateTime parsed(const QString& raw)
{
    const QString text = raw.trimmed();
    // Ten characters is the length of yyyy-MM-dd, so "2024-03-05" becomes the start of that day
    // and text of any other length goes to the date-time parse below.
    if (text.size() == 10) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        return date.isValid() ? date.startOfDay() : QDateTime{};
    }
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return {};
    // Where local time is five hours ahead of UTC, "2024-03-05T10:00:00Z" comes out as 15:00 on
    // the same day.
    return at.timeSpec() == Qt::LocalTime ? at : at.toLocalTime();
}

QDateTime parsedValue(const QVariant& value)
{
    if (!value.isValid())
        return {};
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toLocalTime();
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return parsed(value.toString());
}

} // namespace

QString text(const QVariantMap& row, const char* key, const QString& fallback)
{
    const QVariant value = valueOf(row, key);
    // An empty text is a present value and does not take the fallback.
    return value.isValid() ? value.toString() : fallback;
}

std::optional<QString> optionalText(const QVariantMap& row, const char* key)
{
    const QVariant value = valueOf(row, key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

double number(const QVariantMap& row, const char* key)
{
    const QVariant value = valueOf(row, key);
    if (!value.isValid())
        return 0;
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok && std::isfinite(n) ? n : 0;
}

Money money(const QVariantMap& row, const char* key)
{
    // When fromDouble returns no value the amount becomes zero, which can't be told from a stored
    // 0 afterwards.
    return Money::fromDouble(number(row, key)).value_or(Money{});
}

QDateTime dateTime(const QVariantMap& row, const char* key)
{
    const QDateTime at = parsedValue(valueOf(row, key));
    return at.isValid() ? at : Clock::instance().now();
}

std::optional<QDateTime> optionalDateTime(const QVariantMap& row, const char* key)
{
    const QDateTime at = parsedValue(valueOf(row, key));
    if (!at.isValid())
        return std::nullopt;
    return at;
}

// An invalid date-time gives an empty string, which dateTime later reads as the current moment and
// optionalDateTime as nullopt.
QString isoText(const QDateTime& at)
{
    // Qt keeps milliseconds, so the microsecond digits are always zero and never written.
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QVariant isoValue(const std::optional<QDateTime>& at)
{
    return at ? QVariant(isoText(*at)) : QVariant();
}

QVariant textValue(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

QVariant moneyValue(Money amount)
{
    return amount.toDouble();
}

} // namespace tv::partnership_rows
