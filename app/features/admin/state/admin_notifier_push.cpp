#include "admin_notifier.h"

namespace tv {

QCoro::Task<PushSendResult> AdminNotifier::sendPushNotification(const QString&, bool, const QStringList&, const QString&)
{
    co_return PushSendResult{};
}

QCoro::Task<> AdminNotifier::loadNotificationHistory()
{
    co_return;
}

} // namespace tv
