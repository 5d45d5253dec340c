#include "product_json_values.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QVariant>

#include <cmath>

namespace tv {

namespace {

QString textForm(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return {};
}

} // namespace

double lenientNumber(const QJsonValue& value, double fallback)
{
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double parsed = textForm(value).trimmed().toDouble(&ok);
    return ok && std::isfinite(parsed) ? parsed : fallback;
}

Money lenientMoney(const QJsonValue& value, Money fallback)
{
    if (value.isDouble() || value.isString())
        return Money::fromJson(value).value_or(fallback);
    return fallback;
}

bool lenientFlag(const QJsonValue& value, bool fallback)
{
    if (value.isUndefined() || value.isNull())
        return fallback;
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    const QString text = textForm(value).trimmed().toLower();
    if (text == QLatin1String("false") || text == QLatin1String("0") || text == QLatin1String("no"))
        return false;
    if (text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes"))
        return true;
    return fallback;
}

std::optional<QString> optionalTextForm(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return textForm(value);
}

} // namespace tv
