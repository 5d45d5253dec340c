/*
 * Holds the inbox list as notifier state and treats the storage service as the source of truth. A
 * user action is sent to the store first, and the state is replaced only after the store has
 * answered. Two feeds set up in the constructor run beside that: the store's listSaved signal and
 * a repeating backend pull. The coroutines keep a QPointer to the notifier and test it after each
 * wait, since the object may be destroyed while they are suspended.
 */
#include "user_notifications_notifier.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "features/notifications/services/notification_storage_service.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <algorithm>

namespace tv {

UserNotificationsNotifier::UserNotificationsNotifier() : StateNotifier(QList<AppNotificationItem>{})
{
    // Connected before load() starts, so a save made during the first load already reaches the
    // state.
    m_subscription = connect(&NotificationStorageService::events(), &NotificationInboxEvents::listSaved, this,
                             [this](const QList<AppNotificationItem>& items) { setState(items); });
    m_timer = new QTimer(this);
    m_timer->setInterval(300 * 1000);
    // The tick sets no state itself; what the pull saves arrives through listSaved.
    connect(m_timer, &QTimer::timeout, this, [] { startDetached(NotificationStorageService::syncFromBackend()); });
    m_timer->start();
    startDetached(load());
}

UserNotificationsNotifier::~UserNotificationsNotifier() = default;

// Publishes the list twice: once from the store after the cloud state is synced, so screens need
// not wait for the backend, and again after the pull.
QCoro::Task<> UserNotificationsNotifier::load()
{
    QPointer<UserNotificationsNotifier> self(this);
    QCoro::Task<> cloud = NotificationStorageService::syncCloudState();
    co_await std::move(cloud);
    if (!self)
        co_return;
    QCoro::Task<QList<AppNotificationItem>> reading = NotificationStorageService::getNotifications();
    QList<AppNotificationItem> items = co_await std::move(reading);
    if (!self)
        co_return;
    setState(items);
    QCoro::Task<> pull = NotificationStorageService::syncFromBackend();
    co_await std::move(pull);
    if (!self)
        co_return;
    QCoro::Task<QList<AppNotificationItem>> again = NotificationStorageService::getNotifications();
    items = co_await std::move(again);
    if (self)
        setState(items);
}

QCoro::Task<> UserNotificationsNotifier::refreshFromStore()
{
    QPointer<UserNotificationsNotifier> self(this);
    QCoro::Task<QList<AppNotificationItem>> reading = NotificationStorageService::getNotifications();
    const QList<AppNotificationItem> items = co_await std::move(reading);
    if (self)
        setState(items);
}

// The coroutine holds id by reference and reads it only before the first co_await; code added
// after that point needs its own copy.
QCoro::Task<> UserNotificationsNotifier::markAsRead(const QString& id)
{
    QPointer<UserNotificationsNotifier> self(this);
    QCoro::Task<> marking = NotificationStorageService::markAsRead(id);
    co_await std::move(marking);
    if (self)
        co_await refreshFromStore();
}

QCoro::Task<> UserNotificationsNotifier::markAllAsRead()
{
    QPointer<UserNotificationsNotifier> self(this);
    QCoro::Task<> marking = NotificationStorageService::markAllAsRead();
    co_await std::move(marking);
    if (self)
        co_await refreshFromStore();
}

QCoro::Task<> UserNotificationsNotifier::deleteNotification(const QString& id)
{
    QPointer<UserNotificationsNotifier> self(this);
    QCoro::Task<> deleting = NotificationStorageService::deleteNotification(id);
    co_await std::move(deleting);
    if (self)
        co_await refreshFromStore();
}

QCoro::Task<> UserNotificationsNotifier::clearAll()
{
    QPointer<UserNotificationsNotifier> self(this);
    QCoro::Task<> clearing = NotificationStorageService::clearAll();
    co_await std::move(clearing);
    // The result of clearing is known, so the empty list is set without another read.
    if (self)
        setState({});
}

void UserNotificationsNotifier::dispose()
{
    disconnect(m_subscription);
    if (m_timer)
        m_timer->stop();
}

int UserNotificationsNotifier::unreadCount() const
{
    // Counted afresh on each call, so there is no cached number to keep in step with the list.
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
