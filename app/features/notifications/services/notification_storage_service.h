#pragma once
// The user's inbox of operator notifications on this device, kept per signed-in user, with the
// read, deleted and cleared records that also travel in the user's cloud state document so a
// second device honours them. No operation lets an error reach its caller.
#include "features/notifications/models/app_notification_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>

#include <optional>

namespace tv {

// Every save publishes the saved list here.
class NotificationInboxEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void listSaved(const QList<AppNotificationItem>& items);
};

class NotificationStorageService {
public:
    static NotificationInboxEvents& events();

    // The new item, an existing same item, or none (a deleted id).
    static QCoro::Task<std::optional<AppNotificationItem>> addNotification(QString title, QString body, QString id = {},
                                                                           std::optional<QJsonObject> data = {});
    // The visible list, newest first.
    static QCoro::Task<QList<AppNotificationItem>> getNotifications();
    static QCoro::Task<QSet<QString>> getReadSignatures();
    static QCoro::Task<QSet<QString>> getDeletedIds();
    static QCoro::Task<std::optional<QDateTime>> getClearedAt();
    static QString createSignature(const QString& title, const QString& body);

    static QCoro::Task<> markAsRead(QString id);
    static QCoro::Task<> markAllAsRead();
    static QCoro::Task<> deleteNotification(QString id);
    static QCoro::Task<> clearAll();

    // Pulls and merges the user's cloud state document (at most every 600 s).
    static QCoro::Task<> syncCloudState();
    // Reads the operator's rows newer than the watermark, in pages.
    static QCoro::Task<> syncFromBackend();
};

} // namespace tv
