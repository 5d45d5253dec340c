/*
 * Converts an inbox notification to and from JSON and decides when two of them are the same one.
 * Reading fills in a default for each missing or mistyped field instead of failing, so the result
 * always has an id and a valid time. Sameness rests on the id first, then on the normalised text
 * together with the time.
 */
#include "app_notification_item.h"

#include "core/utils/clock.h"

#include <QtCore/QJsonValue>

#include <cstdlib>

namespace tv {

namespace {

// A stored time keeps its own zone: a UTC value ends in "Z", a local one carries no zone.
QString notificationTimeText(const QDateTime& time)
{
    // For UTC and fixed-offset times the ISO format writes the zone itself.
    if (time.timeSpec() == Qt::UTC)
        return time.toString(Qt::ISODateWithMs);
    if (time.timeSpec() == Qt::OffsetFromUTC)
        return time.toString(Qt::ISODateWithMs);
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

} // namespace

QDateTime AppNotificationItem::parseTime(const QString& text)
{
    // The form with milliseconds is tried first, then the plain one; text that fits neither leaves
    // an invalid time for the caller to check.
    QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    return parsed;
}

AppNotificationItem AppNotificationItem::fromJson(const QJsonObject& json)
{
    AppNotificationItem item;
    const QDateTime now = Clock::instance().now();
    const QJsonValue id = json.value(QLatin1String("id"));
    // A numeric id becomes whole-number text, so 42 and "42" match. Without a usable id, one is
    // made from the current time in milliseconds.
    item.id = id.isString() ? id.toString()
              : id.isDouble() ? QString::number(qint64(id.toDouble()))
                              : QStringLiteral("notif_%1").arg(now.toMSecsSinceEpoch());
    const QJsonValue title = json.value(QLatin1String("title"));
    item.title = title.isString() ? title.toString() : QStringLiteral("Notice");
    item.body = json.value(QLatin1String("body")).toString();
    const QJsonValue time = json.value(QLatin1String("timestamp"));
    const QDateTime parsed = time.isString() ? parseTime(time.toString()) : QDateTime();
    // A missing or unreadable time counts as now.
    item.timestamp = parsed.isValid() ? parsed : now;
    item.isRead = json.value(QLatin1String("isRead")).toBool(false);
    const QJsonValue data = json.value(QLatin1String("data"));
    // Anything but an object leaves data unset, which toJson() writes as null, so the absence
    // survives a round trip.
    if (data.isObject())
        item.data = data.toObject();
    return item;
}

QJsonObject AppNotificationItem::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("id"), id);
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("body"), body);
    json.insert(QStringLiteral("timestamp"), notificationTimeText(timestamp));
    json.insert(QStringLiteral("isRead"), isRead);
    json.insert(QStringLiteral("data"), data ? QJsonValue(*data) : QJsonValue(QJsonValue::Null));
    return json;
}

AppNotificationItem AppNotificationItem::readCopy() const
{
    AppNotificationItem copy = *this;
    copy.isRead = true;
    return copy;
}

QString AppNotificationItem::signature() const
{
    return signatureOf(title, body);
}

QString AppNotificationItem::signatureOf(const QString& title, const QString& body)
{
    // For example, " Sale " and "Today" give "sale:::today".
    return title.trimmed().toLower() + QStringLiteral(":::") + body.trimmed().toLower();
}

bool AppNotificationItem::withinTenMinutes(const QDateTime& a, const QDateTime& b)
{
    // Whole minutes, truncated toward zero.
    const qint64 minutes = (a.toUTC().toMSecsSinceEpoch() - b.toUTC().toMSecsSinceEpoch()) / 60000;
    // A gap of 10 minutes 59 seconds is 659000 ms, which truncates to 10 and passes; 11 full
    // minutes do not. The order of the two times does not matter.
    return std::llabs(minutes) <= 10;
}

bool AppNotificationItem::isSameAs(const AppNotificationItem& other) const
{
    // Equal ids settle it, even when the text or time differs.
    if (id == other.id)
        return true;
    return signature() == other.signature() && withinTenMinutes(timestamp, other.timestamp);
}

} // namespace tv
