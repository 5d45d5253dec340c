/*
 * Reads typed values out of a deleted record's JSON. Missing and null keys are passed over, and
 * wrongKind() words the error for a value that cannot be used.
 */
#include "bin_record.h"

#include <QtCore/QJsonValue>

namespace tv {

namespace {

std::runtime_error wrongKind(const char* key)
{
    return std::runtime_error(std::string("the deleted record's \"") + key + "\" has the wrong kind of value");
}

} // namespace

// The order of the keys is the order of preference. An empty string is a value too and ends the
// search.
std::optional<QString> BinRecord::text(std::initializer_list<const char*> keys) const
{
    for (const char* key : keys) {
        const QJsonValue v = m_data.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            continue;
        if (!v.isString())
            throw wrongKind(key);
        return v.toString();
    }
    return std::nullopt;
}

std::optional<double> BinRecord::number(std::initializer_list<const char*> keys) const
{
    for (const char* key : keys) {
        const QJsonValue v = m_data.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            continue;
        if (v.isDouble())
            return v.toDouble();
        // Some tables store numbers as text.
        bool ok = false;
        // Text "12.5" gives 12.5; text that is no number, the empty one included, leaves ok false
        // and throws, as does a bool or an object.
        const double parsed = v.isString() ? v.toString().toDouble(&ok) : 0;
        if (!ok)
            throw wrongKind(key);
        return parsed;
    }
    return std::nullopt;
}

// Unlike text() and number(), a value of the wrong kind gives none here instead of throwing.
std::optional<QDateTime> BinRecord::date(const char* key) const
{
    const QJsonValue v = m_data.value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (parsed.isValid())
        return parsed;
    const QDate day = QDate::fromString(v.toString(), Qt::ISODate);
    return day.isValid() ? std::optional<QDateTime>(day.startOfDay()) : std::nullopt;
}

} // namespace tv
