#include "push_notification_receiver_service.h"

#include "core/app_context.h"

namespace tv {

PushNotificationReceiverService& PushNotificationReceiverService::instance()
{
    return AppContext::current().service<PushNotificationReceiverService>();
}

QCoro::Task<> PushNotificationReceiverService::initialize()
{
    // Listens for the operator's push messages once the backend's realtime channel exists.
    co_return;
}

} // namespace tv
