#include "user_notifications_notifier.h"

#include "core/app_context.h"

#include <algorithm>

namespace tv {

UserNotificationsNotifier::UserNotificationsNotifier() : StateNotifier(QList<AppNotificationItem>{}) {}

UserNotificationsNotifier::~UserNotificationsNotifier() = default;

QCoro::Task<> UserNotificationsNotifier::load()
{
    co_return;
}

QCoro::Task<> UserNotificationsNotifier::markAsRead(const QString&)
{
    co_return;
}

QCoro::Task<> UserNotificationsNotifier::markAllAsRead()
{
    co_return;
}

QCoro::Task<> UserNotificationsNotifier::deleteNotification(const QString&)
{
    co_return;
}

QCoro::Task<> UserNotificationsNotifier::clearAll()
{
    co_return;
}

void UserNotificationsNotifier::dispose() {}

int UserNotificationsNotifier::unreadCount() const
{
    return int(std::count_if(state().cbegin(), state().cend(), [](const AppNotificationItem& i) { return !i.isRead; }));
}

UserNotificationsNotifier& userNotificationsProvider()
{
    return AppContext::current().service<UserNotificationsNotifier>();
}

int unreadNotificationsCount()
{
    return userNotificationsProvider().unreadCount();
}

} // namespace tv

#include "moc_user_notifications_notifier.cpp"
