/*
 * Reads loosely typed values from configuration JSON as texts and flags, so that callers need not
 * care which spelling or type a document used.
 */
#include "operator_json.h"

#include <QtCore/QJsonValue>

namespace tv::operator_json {

std::optional<QString> text(const QJsonObject& json, std::initializer_list<const char*> keys)
{
    for (const char* key : keys) {
        const QJsonValue v = json.value(QLatin1String(key));
        switch (v.type()) {
        case QJsonValue::String:
            return v.toString();
        case QJsonValue::Double: {
            const double d = v.toDouble();
            // A whole number is printed as an integer, 25.0 as "25", which keeps long ones out of
            // exponent form; 2.5 takes the next line and stays "2.5".
            if (d == double(qint64(d)))
                return QString::number(qint64(d));
            return QString::number(d, 'g', 15);
        }
        case QJsonValue::Bool:
            return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        // Null, a missing key, an array and an object all pass on to the next key.
        default:
            break;
        }
    }
    return std::nullopt;
}

QString scalarText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return {};
}

bool activeFlag(const QJsonObject& json)
{
    // Only a JSON true counts, not 1 or "true"; either key is enough, even when the other is
    // false.
    return json.value(QLatin1String("active")).toBool(false) || json.value(QLatin1String("isActive")).toBool(false);
}

std::optional<QString> trimmedText(const QJsonObject& json, std::initializer_list<const char*> keys)
{
    // The key is chosen before trimming, so a blank text under the first key gives none without
    // trying the second.
    std::optional<QString> t = text(json, keys);
    if (!t)
        return std::nullopt;
    const QString trimmed = t->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace tv::operator_json
