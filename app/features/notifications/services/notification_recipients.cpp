#include "notification_recipients.h"

namespace tv::notification_recipients {

QCoro::Task<CurrentUserInfo> currentUserInfo()
{
    co_return CurrentUserInfo{};
}

QSet<QString> identifiersOf(const CurrentUserInfo&, const QString&, const QString&)
{
    return {};
}

bool isMeantFor(const QJsonObject&, const QSet<QString>&, const QString&, Reader, bool*)
{
    return false;
}

} // namespace tv::notification_recipients
