#include "app_notification_item.h"

namespace tv {

AppNotificationItem AppNotificationItem::fromJson(const QJsonObject&)
{
    return {};
}

QJsonObject AppNotificationItem::toJson() const
{
    return {};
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

QString AppNotificationItem::signatureOf(const QString&, const QString&)
{
    return {};
}

bool AppNotificationItem::isSameAs(const AppNotificationItem&) const
{
    return false;
}

} // namespace tv
