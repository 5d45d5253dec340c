#include "expense_dates.h"

namespace tv::expense_dates {

std::optional<QDateTime> parse(QString text)
{
    text = text.trimmed();
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    if (when.timeSpec() == Qt::OffsetFromUTC)
        when = when.toUTC();
    return when;
}

std::optional<QDateTime> read(const QJsonObject& json, const char* key)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (!v.isString())
        return std::nullopt;
    return parse(v.toString());
}

QJsonValue write(const QDateTime& when)
{
    if (!when.isValid())
        return QJsonValue();
    return when.toString(Qt::ISODateWithMs);
}

} // namespace tv::expense_dates
