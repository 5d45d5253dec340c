/*
 * Reads single values of a JSON object into typed fields, being lenient with texts and flags and
 * strict with numbers and nullable texts. The caller presets each field, since a missing key
 * mostly leaves it alone. Failures are remembered in the reader, so a caller can read every key
 * and check once at the end.
 */
#include "profile_json_reader.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <algorithm>
#include <cmath>

namespace tv {

std::optional<QString> ProfileJsonReader::textForm(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Seventeen digits keep a double exact, at the price of looks: 3 gives "3", but 0.1 gives
        // "0.10000000000000001".
        return QString::number(value.toDouble(), 'g', 17);
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

void ProfileJsonReader::fail(const char* key)
{
    // The first failing key is the one reported; later failures do not overwrite it.
    if (m_ok && m_error)
        *m_error = QString::fromLatin1(key);
    m_ok = false;
}

void ProfileJsonReader::text(const char* key, QString& out)
{
    if (auto t = textForm(m_json.value(QLatin1String(key))))
        out = *t;
}

// Unlike text(), a missing key or null clears the field here.
void ProfileJsonReader::nullableText(const char* key, std::optional<QString>& out)
{
    const QJsonValue v = m_json.value(QLatin1String(key));
    if (v.isNull() || v.isUndefined())
        out.reset();
    else if (v.isString())
        out = v.toString();
    else
        fail(key);
}

// A value of another kind, such as the text "true", leaves the preset value and is no failure.
void ProfileJsonReader::flag(const char* key, bool& out)
{
    const QJsonValue v = m_json.value(QLatin1String(key));
    if (v.isBool())
        out = v.toBool();
    else if (v.isDouble())
        out = v.toDouble() != 0;
}

void ProfileJsonReader::real(const char* key, double& out, std::optional<std::pair<double, double>> range)
{
    const QJsonValue v = m_json.value(QLatin1String(key));
    if (v.isDouble())
        out = v.toDouble();
    else if (!v.isNull() && !v.isUndefined())
        return fail(key);
    // Runs for a missing key too, so a preset value outside the range is also pulled in.
    if (range)
        out = std::clamp(out, range->first, range->second);
}

void ProfileJsonReader::integer(const char* key, int& out, std::optional<std::pair<int, int>> range)
{
    const QJsonValue v = m_json.value(QLatin1String(key));
    // Drops the fraction towards zero, 3.9 to 3 and -3.9 to -3. Limiting comes before the cast
    // because converting a double beyond int's range is undefined.
    if (v.isDouble())
        out = int(std::clamp(std::trunc(v.toDouble()), -2147483648.0, 2147483647.0));
    else if (!v.isNull() && !v.isUndefined())
        return fail(key);
    if (range)
        out = std::clamp(out, range->first, range->second);
}

} // namespace tv
