#pragma once
// The inbox as the screens read it: the stored list, kept current from the store's saves, pulled
// from the backend every 300 s, with the unread count for the bells.
#include "core/providers/notifier.h"
#include "features/notifications/models/app_notification_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QMetaObject>

class QTimer;

namespace tv {

class ProviderScope;

class UserNotificationsNotifier : public StateNotifier<QList<AppNotificationItem>> {
    Q_OBJECT
public:
    UserNotificationsNotifier();
    ~UserNotificationsNotifier() override;

    QCoro::Task<> load();
    QCoro::Task<> markAsRead(const QString& id);
    QCoro::Task<> markAllAsRead();
    QCoro::Task<> deleteNotification(const QString& id);
    QCoro::Task<> clearAll();
    void dispose();

    int unreadCount() const;

private:
    QCoro::Task<> refreshFromStore();

    QMetaObject::Connection m_subscription;
    QTimer* m_timer = nullptr;
};

// Lives for the whole run: neither sign-out nor a business switch resets it.
UserNotificationsNotifier& userNotificationsProvider();
// The number of unread items of that list; follow the notifier's changed().
int unreadNotificationsCount();

} // namespace tv
