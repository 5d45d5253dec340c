#include "json_row_reader.h"

#include <QtCore/QJsonValue>

namespace tv {

void JsonRowReader::fail(const char* key)
{
    if (m_failedKey.isEmpty())
        m_failedKey = QString::fromLatin1(key);
}

void JsonRowReader::text(const char* key, std::optional<QString>& out)
{
    const QJsonValue v = value(key);
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isString())
        return fail(key);
    out = v.toString();
}

void JsonRowReader::text(const char* key, QString& out)
{
    std::optional<QString> read;
    text(key, read);
    if (read)
        out = *read;
}

void JsonRowReader::anyText(const char* key, QString& out)
{
    const QJsonValue v = value(key);
    if (v.isString())
        out = v.toString();
    else if (v.isDouble())
        out = QString::number(v.toDouble(), 'g', 17);
    else if (v.isBool())
        out = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (v.isArray() || v.isObject())
        fail(key);
}

void JsonRowReader::number(const char* key, std::optional<double>& out)
{
    const QJsonValue v = value(key);
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isDouble())
        return fail(key);
    out = v.toDouble();
}

void JsonRowReader::number(const char* key, double& out)
{
    std::optional<double> read;
    number(key, read);
    if (read)
        out = *read;
}

void JsonRowReader::integer(const char* key, int& out)
{
    std::optional<double> read;
    number(key, read);
    if (read)
        out = static_cast<int>(*read);
}

std::optional<QDateTime> JsonRowReader::dateTime(const char* key) const
{
    const QJsonValue v = value(key);
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    QString text = v.isString() ? v.toString() : v.toVariant().toString();
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

} // namespace tv
