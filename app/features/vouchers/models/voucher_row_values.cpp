#include "voucher_row_values.h"

#include "core/utils/clock.h"

namespace tv::voucher_rows {

std::optional<QDateTime> readDate(const QJsonObject& row, const char* key)
{
    const QJsonValue v = row.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    const QString text = (v.isString() ? v.toString() : v.toVariant().toString()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid()) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        when = day.startOfDay();
    }
    return when.toLocalTime();
}

QString dateText(const QDateTime& when)
{
    return when.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QJsonValue dateOrNull(const std::optional<QDateTime>& when)
{
    return when ? QJsonValue(dateText(*when)) : QJsonValue(QJsonValue::Null);
}

QString utcStampText(const QDateTime& when)
{
    return when.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QString> optionalText(const QJsonObject& row, const char* key, bool& ok)
{
    const QJsonValue v = row.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isArray() || v.isObject())
        ok = false;
    return std::nullopt;
}

QJsonValue textOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

QDateTime now()
{
    return Clock::instance().now().toLocalTime();
}

} // namespace tv::voucher_rows
