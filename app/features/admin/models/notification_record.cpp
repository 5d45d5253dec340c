/*
 * Reads and writes one entry of the send history. A field of the wrong type falls back to a
 * default instead of rejecting the record, and toJson writes the same keys that fromJson reads.
 */
#include "notification_record.h"

#include <QtCore/QJsonValue>

#include <cmath>

namespace tv {

NotificationRecord NotificationRecord::fromJson(const QJsonObject& json)
{
    // Unlike operator_json::text, this takes JSON strings only; a number under the key gives the
    // fallback.
    const auto text = [&json](const char* key, const QString& fallback) {
        const QJsonValue v = json.value(QLatin1String(key));
        return v.isString() ? v.toString() : fallback;
    };
    NotificationRecord r;
    r.id = text("id", QString());
    r.title = text("title", QString());
    r.body = text("body", QString());
    // The fallback is the member's own default, so the defaults are kept in one place, the struct.
    r.targetType = text("targetType", r.targetType);
    r.status = text("status", r.status);
    const QJsonValue count = json.value(QLatin1String("recipientCount"));
    // A fraction is cut towards zero, 2.9 to 2; without a usable number the default of 1 stays.
    if (count.isDouble() && std::isfinite(count.toDouble()))
        r.recipientCount = int(std::trunc(count.toDouble()));
    // A record written before the time was kept, or with a damaged one, still lists.
    r.sentAt = QDateTime::fromString(text("sentAt", QString()), Qt::ISODateWithMs);
    if (!r.sentAt.isValid())
        r.sentAt = QDateTime::currentDateTime();
    // toJson writes null when there is no message id; null is not a string, so it reads back as
    // none.
    const QJsonValue messageId = json.value(QLatin1String("fcmMessageId"));
    if (messageId.isString())
        r.fcmMessageId = messageId.toString();
    return r;
}

QJsonObject NotificationRecord::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("title"), title},
        {QStringLiteral("body"), body},
        {QStringLiteral("targetType"), targetType},
        {QStringLiteral("recipientCount"), recipientCount},
        {QStringLiteral("status"), status},
        {QStringLiteral("sentAt"), sentAt.toString(Qt::ISODateWithMs)},
        {QStringLiteral("fcmMessageId"), fcmMessageId ? QJsonValue(*fcmMessageId) : QJsonValue()},
    };
}

} // namespace tv
