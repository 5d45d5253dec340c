#pragma once
// The durable list of local changes still to reach the backend, kept in the table _sync_queue.
// It holds at most one waiting operation per record: a newer change of a record merges into or
// replaces the older one.
#include "sync_queue_item.h"

#include <QtCore/QList>

namespace tv {

class SqliteConnection;

class SyncQueue {
public:
    static SyncQueue& instance();

    // Appends or coalesces; runs on the caller's connection, so a caller's transaction holds the
    // row write and its queue entry together. Throws on a database failure.
    void enqueue(const QString& operation, const QString& recordId, const QString& table,
                 const std::optional<QVariantMap>& payload = std::nullopt);

    QList<SyncQueueItem> getPending();
    int getPendingCount();
    void markProcessing(qint64 id);
    void markCompleted(qint64 id);
    void markFailed(qint64 id, const QString& error);
    // Back to waiting, without counting an attempt (the backend was never reached); a newer
    // waiting change of the same record supersedes it.
    void markPending(qint64 id);
    // Every queue row of a record, in any status (a record removed before it was ever pushed).
    void removeRecord(const QString& table, const QString& recordId);

private:
    SqliteConnection& db();
};

// UTC now as ISO-8601 with microseconds and "Z", the form of the sync columns.
QString utcNowText();

} // namespace tv
