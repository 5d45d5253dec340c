#pragma once
// The inbox on disk: one file of the device's data folder holding, per signed-in user, the stored
// items and the read, deleted and cleared records. Sign-out and the wipe of the shop's tables leave
// it alone; each user keeps their own. The user's state is held in memory after its first read, so
// a read of a large inbox and a single add never pay for the whole list.
#include "features/notifications/models/app_notification_item.h"

#include <QCoro/QCoroTask>
#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <memory>
#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

class NotificationInboxFile {
public:
    explicit NotificationInboxFile(AppContext& context);
    // Waits for an open still running, so its thread never outlives the data folder's context.
    ~NotificationInboxFile();

    // The file opened and its tables made on a pool thread: the home's first frame is built while
    // it runs (a new file's tables cost a flush to disk). Every caller that comes meanwhile waits
    // for the same open; false when the context went away while it ran (touch nothing then).
    // Done at once when the file is open or could not be opened. The calls below, made before it
    // finished, wait for the open on the calling thread.
    QCoro::Task<bool> opened();

    // What the user sees of the stored items, newest first, with the ids and the times of each
    // signature in it (for the same-notification rule); kept until the items or records change.
    struct Visible {
        QList<AppNotificationItem> items;
        QSet<QString> ids;
        QHash<QString, QList<qint64>> signatureTimes; // signature -> times in ms since the epoch
    };

    // One user's inbox; owner "" is the inbox of a device with nobody signed in.
    struct Inbox {
        bool listStored = false;  // a list was ever saved (even an empty one)
        QList<AppNotificationItem> items;  // stored order, front first
        std::optional<QString> clearedAt;
        QStringList deletedIds;
        QStringList deletedSignatures;
        QStringList readSignatures;
        QString watermark;
        QString watermarkId; // the id of the last row read at the watermark's time
        QSet<QString> deletedIdSet;
        QSet<QString> readSignatureSet;
        std::shared_ptr<Visible> visible; // none: to be worked out again
    };

    // The owner's inbox, read from the file on first use. The first signed-in owner also takes
    // over, once, the inbox this device kept for everybody before inboxes were per user.
    Inbox& inbox(const QString& owner);

    // Every write goes to the file at once; false (and the memory unchanged) when it could not.
    bool saveList(const QString& owner, const QList<AppNotificationItem>& items);
    bool addFront(const QString& owner, const AppNotificationItem& item);
    // New items in front of the stored ones, in one write; each must be one the user sees (not
    // deleted, not cleared, no same item in the inbox), so the visible list takes them as they are.
    bool addVisibleItems(const QString& owner, const QList<AppNotificationItem>& items);
    bool setDeletedIds(const QString& owner, const QStringList& ids, bool dropDeletedSignatures);
    bool setDeletedSignatures(const QString& owner, const QStringList& signatures);
    bool setReadSignatures(const QString& owner, const QStringList& signatures);
    bool setClearedAt(const QString& owner, const QString& utcText);
    bool setWatermark(const QString& owner, const QString& watermark, const QString& watermarkId);

private:
    // What the pool thread's open hands over: the file, or why it could not be opened.
    struct Opening {
        std::shared_ptr<SqliteConnection> file;
        QString error;
    };

    SqliteConnection* file();
    void startOpen();
    void takeOpen();
    void adoptDeviceInbox(const QString& owner);
    bool setValue(const QString& owner, const QString& name, const std::optional<QString>& value);

    AppContext& m_context;
    std::shared_ptr<SqliteConnection> m_file;
    bool m_failed = false;
    std::optional<QFuture<Opening>> m_opening;
    QHash<QString, std::shared_ptr<Inbox>> m_inboxes;
};

} // namespace tv
