#pragma once
// What the receiver does with one operator notification from the realtime channel: who it is for,
// whether it was handled moments ago, whether the inbox takes it, and the banner for what it took.
// Its reach into the inbox, the user lookup, the backend and the banner goes through Seams, so
// tests hand it small fakes.
#include "features/notifications/models/app_notification_item.h"
#include "features/notifications/services/notification_recipients.h"

#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace tv {

class IncomingNotificationHandler : public QObject {
public:
    static constexpr std::chrono::seconds kDuplicateWindow{120};

    // Where a payload came from. A row insert is the backend's own word that the row exists and
    // that this account may read it; a broadcast is what some client sent, so only the row it
    // names, read back from the backend, is taken.
    enum class Source { rowInsert, broadcast };

    enum class Outcome {
        ignored,     // empty, or the operator's configuration row
        notForUser,  // fails the recipient test
        duplicate,   // the same id or title and body within 120 s
        unconfirmed, // a broadcast whose id names no row this account can read
        notStored,   // the inbox answered none (a deleted id) or an item it already held
        shown,       // stored as a new item and the banner shown
        failed,      // logged
    };

    struct Seams {
        std::function<QCoro::Task<notification_recipients::CurrentUserInfo>()> currentUser;
        std::function<QCoro::Task<QString>()> activeBusinessId;
        std::function<QCoro::Task<QList<AppNotificationItem>>()> getNotifications;
        std::function<QCoro::Task<std::optional<AppNotificationItem>>(QString title, QString body, QString id,
                                                                      std::optional<QJsonObject> data)>
            addNotification;
        // The row of admin_notifications with that id as this account may read it, or none.
        std::function<QCoro::Task<std::optional<QJsonObject>>(QString id)> readRow;
        std::function<void(const QString& title, const QString& body)> showBanner;
    };

    // The inbox store, the recipient lookup, the backend client of the current context and the
    // banner hook, with a tap that opens the notification centre.
    static Seams appSeams();

    explicit IncomingNotificationHandler(Seams seams, QObject* parent = nullptr);

    QCoro::Task<Outcome> handle(QJsonObject payload, Source source);

    // Ids and signatures handled in the last 120 s.
    bool recentlyHandled(const QString& key) const { return m_recent.contains(key); }

private:
    QCoro::Task<Outcome> handleContent(QJsonObject payload);
    void remember(const QString& id, const QString& signature);

    Seams m_seams;
    // Key -> how many handlings still hold it; an entry goes when its last 120 s end.
    QHash<QString, int> m_recent;
};

} // namespace tv
