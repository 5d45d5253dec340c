#include "notification_storage_service.h"

#include "core/app_context.h"

namespace tv {

NotificationInboxEvents& NotificationStorageService::events()
{
    return AppContext::current().service<NotificationInboxEvents>();
}

QCoro::Task<std::optional<AppNotificationItem>> NotificationStorageService::addNotification(QString, QString, QString,
                                                                                          std::optional<QJsonObject>)
{
    co_return std::nullopt;
}

QCoro::Task<QList<AppNotificationItem>> NotificationStorageService::getNotifications()
{
    co_return QList<AppNotificationItem>{};
}

QCoro::Task<QSet<QString>> NotificationStorageService::getReadSignatures()
{
    co_return QSet<QString>{};
}

QCoro::Task<QSet<QString>> NotificationStorageService::getDeletedIds()
{
    co_return QSet<QString>{};
}

QCoro::Task<std::optional<QDateTime>> NotificationStorageService::getClearedAt()
{
    co_return std::nullopt;
}

QString NotificationStorageService::createSignature(const QString& title, const QString& body)
{
    return AppNotificationItem::signatureOf(title, body);
}

QCoro::Task<> NotificationStorageService::markAsRead(QString)
{
    co_return;
}

QCoro::Task<> NotificationStorageService::markAllAsRead()
{
    co_return;
}

QCoro::Task<> NotificationStorageService::deleteNotification(QString)
{
    co_return;
}

QCoro::Task<> NotificationStorageService::clearAll()
{
    co_return;
}

QCoro::Task<> NotificationStorageService::syncCloudState()
{
    co_return;
}

QCoro::Task<> NotificationStorageService::syncFromBackend()
{
    co_return;
}

} // namespace tv

#include "moc_notification_storage_service.cpp"
