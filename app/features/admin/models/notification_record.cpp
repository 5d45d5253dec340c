#include "notification_record.h"

namespace tv {

NotificationRecord NotificationRecord::fromJson(const QJsonObject&)
{
    return {};
}

QJsonObject NotificationRecord::toJson() const
{
    return {};
}

} // namespace tv
