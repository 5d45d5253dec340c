#pragma once
// The durable list of local changes still to reach the backend, kept in the table _sync_queue;
// no other file reads or writes that table. A record has at most one waiting change: a newer
// change folds into the older one (or replaces it), and a change whose attempt failed or was cut
// off folds into a newer waiting one, so an older payload is never sent after a newer one.
// A change that is being sent ("processing") stands apart until its attempt settles.
#include "sync_queue_item.h"

#include <QtCore/QList>
#include <QtCore/QSet>

namespace tv {

class AppContext;
class SqliteConnection;

class SyncQueue {
public:
    static SyncQueue& instance();
    explicit SyncQueue(AppContext& context) : m_context(context) {}

    // Appends or folds; runs on the caller's connection, so a caller's transaction holds the
    // row write and its queue entry together. Throws on a database failure.
    void enqueue(SyncOperation operation, const QString& recordId, const QString& table,
                 const std::optional<QVariantMap>& payload = std::nullopt);
    // The same on a connection of the caller's (a worker's own, for long jobs such as a restore),
    // with the time the entry is stamped with.
    static void enqueueOn(SqliteConnection& c, SyncOperation operation, const QString& recordId, const QString& table,
                          const std::optional<QVariantMap>& payload, const QString& createdAt);
    // The same inside a transaction the caller holds and rolls back whole on a throw (a local
    // write with its queue entry): no savepoint of its own.
    static void enqueueWithinOn(SqliteConnection& c, SyncOperation operation, const QString& recordId, const QString& table,
                                const std::optional<QVariantMap>& payload, const QString& createdAt);

    // What a change queues once the record's waiting rows (as waitingOfRecordSql reads them) are
    // folded in, its payload already turned into text. Touches no connection, so the texts of a
    // big unit can be made side by side; writeReadyOn then stores one inside the caller's
    // transaction (no savepoint of its own: on a throw the caller rolls everything back).
    struct ReadyChange {
        SyncOperation operation;
        QVariant payloadText;
        bool replacesWaiting = false;
        // A waiting insert left as it is, beside the change (see sentInsert).
        std::optional<qint64> besideInsert{};
    };
    // sentInsert: the record's insert has been sent before (its answer never came), so the
    // backend may hold it: an update then waits beside it instead of being folded in.
    static ReadyChange readyChange(const QList<QVariantMap>& waitingRows, SyncOperation operation,
                                   const std::optional<QVariantMap>& payload, bool sentInsert = false);
    // Whether the record's waiting insert has been sent: claiming an insert marks its local row
    // "pending_update", which an edit leaves as it is.
    static bool insertWasSent(SqliteConnection& c, const QString& table, const QString& recordId);
    static void writeReadyOn(SqliteConnection& c, const QString& recordId, const QString& table, const ReadyChange& change,
                             const QString& createdAt);

    // The record's waiting change, without its payload.
    std::optional<SyncQueueItem> waitingOf(const QString& table, const QString& recordId);
    // Waiting changes (pending or failed), oldest first, without their payloads.
    QList<SyncQueueItem> waiting();
    // The same with payloads.
    QList<SyncQueueItem> getPending();
    int getPendingCount();
    // Every change not yet confirmed by the backend, the ones being sent included.
    int unsyncedCount();

    // The change with its payload when it still waits, now marked as being sent.
    std::optional<SyncQueueItem> claim(qint64 id);
    // The same for many changes of one operation in one statement: those that still wait as that
    // operation, in the order given. A change folded meanwhile into another operation (an insert
    // that became a delete) keeps its row and waits for a run of its own.
    QList<SyncQueueItem> claimAll(const QList<qint64>& ids, SyncOperation operation);
    // The same on a connection of the caller's (the database worker's, while a request is on its way).
    static QList<SyncQueueItem> claimAllOn(SqliteConnection& c, const QList<qint64>& ids, SyncOperation operation);
    void markCompleted(qint64 id);
    void markAllCompleted(const QList<qint64>& ids);
    static void markAllCompletedOn(SqliteConnection& c, const QList<qint64>& ids);
    // Counts the attempt; folds into a newer waiting change of the record when there is one.
    void markFailed(qint64 id, const QString& error);
    // Back to waiting without counting an attempt (the backend was not reached); folds into a
    // newer waiting change of the record when there is one.
    void markPending(qint64 id);
    // Changes left "being sent" by a crash were never confirmed: they wait again.
    void recoverInterrupted();

    // Every queue row of a record, in any status (a record removed before it was ever sent).
    void removeRecord(const QString& table, const QString& recordId);
    bool hasChanges(const QString& table, const QString& recordId);
    // Takes back the record's waiting delete (not one being sent), with its row shown again;
    // whether there was one. An insert or update the delete had taken the place of waits again.
    bool withdrawDelete(const QString& table, const QString& recordId);
    // The same inside the caller's transaction, with the record's row shown again (its status as
    // its other waiting changes make it): for an action that brings many records back at once.
    static bool withdrawDeleteOn(SqliteConnection& c, const QString& table, const QString& recordId);
    // Records of the table with any change not yet confirmed: a pull leaves them alone. Static,
    // with the connection given, since a pull's merge may run on a worker's own connection.
    static QSet<QString> recordsWithChanges(SqliteConnection& c, const QString& table);
    // SQL that lists those records, with the table name as its one bound value.
    static const char* recordsWithChangesSql();
    // The look-up of a record's waiting change that every write makes (its query plan is checked).
    static const char* waitingOfRecordSql();

private:
    SqliteConnection& db();
    AppContext& m_context;
    void settle(qint64 id, QueueStatus status, const QString& error);
};

// UTC now as ISO-8601 with microseconds and "Z", the form of the sync columns.
QString utcNowText();

} // namespace tv
