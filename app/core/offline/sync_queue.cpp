#include "sync_queue.h"

#include "core/app_context.h"
#include "core/utils/clock.h"
#include "offline_database.h"
#include "sqlite_connection.h"

#include <algorithm>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {

namespace {

struct Change {
    SyncOperation operation;
    std::optional<QJsonObject> payload;
};

QVariant payloadText(const std::optional<QJsonObject>& payload)
{
    if (!payload)
        return QVariant();
    return QString::fromUtf8(QJsonDocument(*payload).toJson(QJsonDocument::Compact));
}

// What one waiting change followed by a later one of the same record asks of the backend. A
// delete always goes out: once an insert may have been sent, only a delete makes sure the
// backend forgets the record (a delete of a row it never saw is harmless).
// A delete that takes a waiting insert or update's place keeps that change in its payload (the
// backend's delete reads only the id): taken back by a restore, the delete turns into it again, so
// the record still reaches the backend as it was going to.
constexpr QLatin1StringView kFolded("_folded_change");

Change fold(const Change& earlier, const Change& later)
{
    if (later.operation == SyncOperation::remove) {
        if (earlier.operation == SyncOperation::remove)
            return earlier.payload ? earlier : later;
        QJsonObject folded{{QStringLiteral("operation"), toText(earlier.operation)}};
        if (earlier.payload)
            folded.insert(QStringLiteral("payload"), *earlier.payload);
        return {SyncOperation::remove, QJsonObject{{kFolded, folded}}};
    }
    if (later.operation != SyncOperation::update || earlier.operation == SyncOperation::remove)
        return later;
    // The waiting change must still carry the whole change: an update's columns are merged into
    // it, never sent alone in its place.
    QJsonObject merged = earlier.payload.value_or(QJsonObject());
    const QJsonObject fresh = later.payload.value_or(QJsonObject());
    for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    return {earlier.operation, merged};
}

Change changeOf(const SyncQueueItem& item)
{
    return {item.operation, item.payload};
}

// The status is written "+status" so that SQLite looks the record up by its (table, record)
// index instead of scanning every waiting row through the status index.
constexpr const char* kWaitingOfRecord =
    "SELECT id, operation, payload, retry_count, status, table_name, record_id, created_at FROM _sync_queue "
    "WHERE table_name = ? AND record_id = ? AND +status IN ('pending', 'failed') ORDER BY id";

constexpr const char* kAnyWaitingOfRecord =
    "SELECT 1 FROM _sync_queue WHERE table_name = ? AND record_id = ? AND +status IN ('pending', 'failed') LIMIT 1";

std::optional<SyncQueueItem> itemOf(const QVariantMap& row)
{
    return SyncQueueItem::fromMap(row);
}

} // namespace

QString utcNowText()
{
    return Clock::instance().now().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz000Z"));
}

SyncQueue& SyncQueue::instance()
{
    return AppContext::current().service<SyncQueue>();
}

SqliteConnection& SyncQueue::db()
{
    return m_context.service<OfflineDatabase>().connection();
}

void SyncQueue::enqueue(SyncOperation operation, const QString& recordId, const QString& table, const std::optional<QVariantMap>& payload)
{
    enqueueOn(db(), operation, recordId, table, payload, utcNowText());
}

void SyncQueue::enqueueOn(SqliteConnection& c, SyncOperation operation, const QString& recordId, const QString& table,
                          const std::optional<QVariantMap>& payload, const QString& createdAt)
{
    SqliteSavepoint tx(c);
    enqueueWithinOn(c, operation, recordId, table, payload, createdAt);
    tx.release();
}

void SyncQueue::enqueueWithinOn(SqliteConnection& c, SyncOperation operation, const QString& recordId, const QString& table,
                                const std::optional<QVariantMap>& payload, const QString& createdAt)
{
    // Most writes find nothing waiting for their record: a probe of the index answers that, and
    // the waiting rows are read only when there are some.
    QList<QVariantMap> waitingRows;
    if (c.scalar(kAnyWaitingOfRecord, {table, recordId}).isValid())
        waitingRows = c.query(kWaitingOfRecord, {table, recordId});
    const bool sent = operation == SyncOperation::update && !waitingRows.isEmpty() && insertWasSent(c, table, recordId);
    writeReadyOn(c, recordId, table, readyChange(waitingRows, operation, payload, sent), createdAt);
}

bool SyncQueue::insertWasSent(SqliteConnection& c, const QString& table, const QString& recordId)
{
    try {
        return c.scalar(("SELECT _sync_status FROM " + table + " WHERE id = ?").toUtf8(), {recordId}).toString() == QLatin1String("pending_update");
    } catch (const SqliteError&) {
        return false;
    }
}

SyncQueue::ReadyChange SyncQueue::readyChange(const QList<QVariantMap>& waitingRows, SyncOperation operation,
                                              const std::optional<QVariantMap>& payload, bool sentInsert)
{
    Change change{operation, std::nullopt};
    if (operation != SyncOperation::remove && payload)
        change.payload = QJsonObject::fromVariantMap(*payload);
    QList<QVariantMap> rows = waitingRows;
    std::optional<qint64> beside;
    // Sent again, an insert must be the very row first sent: the backend keeps a row it holds
    // already as it is there (other counters may have edited it since), so this counter's later
    // columns go as an update of their own.
    if (sentInsert && operation == SyncOperation::update && !rows.isEmpty())
        if (const auto first = itemOf(rows.first()); first && first->operation == SyncOperation::insert) {
            beside = first->id;
            rows.removeFirst();
        }
    if (!rows.isEmpty()) {
        std::optional<Change> folded;
        for (const QVariantMap& row : std::as_const(rows))
            if (const auto item = itemOf(row))
                folded = folded ? fold(*folded, changeOf(*item)) : changeOf(*item);
        if (folded)
            change = fold(*folded, change);
    }
    return {change.operation, payloadText(change.payload), !rows.isEmpty(), beside};
}

void SyncQueue::writeReadyOn(SqliteConnection& c, const QString& recordId, const QString& table, const ReadyChange& change,
                             const QString& createdAt)
{
    if (change.replacesWaiting) {
        // The folded change takes the first waiting row's place in the queue (its id and time), so
        // a record still goes before the rows queued after it that need it there: a bill edited
        // while it waited is still sent before its lines.
        const qint64 kept = change.besideInsert.value_or(-1);
        const QVariant first = c.scalar("SELECT min(id) FROM _sync_queue WHERE table_name = ? AND record_id = ? AND +status IN ('pending', 'failed') "
                                        "AND id <> ?",
                                        {table, recordId, kept});
        if (!first.isNull()) {
            c.run("DELETE FROM _sync_queue WHERE table_name = ? AND record_id = ? AND +status IN ('pending', 'failed') AND id <> ? AND id <> ?",
                  {table, recordId, first, kept});
            c.run("UPDATE _sync_queue SET operation = ?, payload = ?, retry_count = 0, status = 'pending', error_message = NULL WHERE id = ?",
                  {toText(change.operation), change.payloadText, first});
            return;
        }
    }
    c.run("INSERT OR REPLACE INTO _sync_queue (table_name, record_id, operation, payload, created_at, retry_count, status) "
          "VALUES (?, ?, ?, ?, ?, 0, 'pending')",
          {table, recordId, toText(change.operation), change.payloadText, createdAt});
}

std::optional<SyncQueueItem> SyncQueue::waitingOf(const QString& table, const QString& recordId)
{
    const auto rows = db().query(kWaitingOfRecord, {table, recordId});
    return rows.isEmpty() ? std::nullopt : itemOf(rows.last());
}

QList<SyncQueueItem> SyncQueue::waiting()
{
    QList<SyncQueueItem> items;
    for (const QVariantMap& row : db().query("SELECT id, table_name, record_id, operation, created_at, retry_count, status FROM _sync_queue "
                                             "WHERE status IN ('pending', 'failed') ORDER BY created_at ASC, id ASC"))
        if (auto item = itemOf(row))
            items.append(std::move(*item));
    return items;
}

QList<SyncQueueItem> SyncQueue::getPending()
{
    QList<SyncQueueItem> items;
    for (const QVariantMap& row : db().query("SELECT * FROM _sync_queue WHERE status IN ('pending', 'failed') ORDER BY created_at ASC, id ASC"))
        if (auto item = itemOf(row))
            items.append(std::move(*item));
    return items;
}

int SyncQueue::getPendingCount()
{
    return db().scalar("SELECT COUNT(*) FROM _sync_queue WHERE status IN ('pending', 'failed')").toInt();
}

int SyncQueue::unsyncedCount()
{
    return db().scalar("SELECT COUNT(*) FROM _sync_queue").toInt();
}

std::optional<SyncQueueItem> SyncQueue::claim(qint64 id)
{
    SqliteConnection& c = db();
    const auto rows = c.query("SELECT * FROM _sync_queue WHERE id = ? AND status IN ('pending', 'failed')", {id});
    if (rows.isEmpty())
        return std::nullopt;
    auto item = itemOf(rows.first());
    if (!item)
        return std::nullopt;
    c.run("UPDATE _sync_queue SET status = 'processing' WHERE id = ?", {id});
    item->status = QueueStatus::processing;
    return item;
}

namespace {
QString idList(const QList<qint64>& ids)
{
    QJsonArray a;
    for (qint64 id : ids)
        a.append(id);
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}
} // namespace

QList<SyncQueueItem> SyncQueue::claimAll(const QList<qint64>& ids, SyncOperation operation)
{
    return claimAllOn(db(), ids, operation);
}

QList<SyncQueueItem> SyncQueue::claimAllOn(SqliteConnection& c, const QList<qint64>& ids, SyncOperation operation)
{
    // Only what a send needs, read from the cells as they lie, the payload text parsed once into
    // the object that is sent.
    QList<SyncQueueItem> claimed;
    claimed.reserve(ids.size());
    c.eachRow("UPDATE _sync_queue SET status = 'processing' WHERE id IN (SELECT value FROM json_each(?)) "
                 "AND status IN ('pending', 'failed') AND operation = ? RETURNING id, table_name, record_id, payload, retry_count",
                 {idList(ids), toText(operation)}, [&](const SqliteCells& cells) {
                     SyncQueueItem item;
                     item.id = cells.integer(0);
                     item.tableName = QString::fromUtf8(cells.bytes(1));
                     item.recordId = QString::fromUtf8(cells.bytes(2));
                     item.operation = operation;
                     item.payload = payloadFromText(cells.bytes(3));
                     item.retryCount = int(cells.integer(4));
                     item.status = QueueStatus::processing;
                     claimed.append(std::move(item));
                 });
    // The rows come back in the order asked for as a rule; only when they do not is the run put
    // back in that order.
    qsizetype at = 0;
    const bool inOrder = std::all_of(claimed.cbegin(), claimed.cend(), [&](const SyncQueueItem& item) {
        while (at < ids.size() && ids[at] != *item.id)
            ++at;
        return at++ < ids.size();
    });
    if (inOrder)
        return claimed;
    QHash<qint64, qsizetype> where;
    for (qsizetype k = 0; k < claimed.size(); ++k)
        where.insert(*claimed[k].id, k);
    QList<SyncQueueItem> out;
    out.reserve(claimed.size());
    for (qint64 id : ids)
        if (const auto it = where.constFind(id); it != where.constEnd())
            out.append(std::move(claimed[*it]));
    return out;
}

void SyncQueue::markAllCompleted(const QList<qint64>& ids)
{
    markAllCompletedOn(db(), ids);
}

void SyncQueue::markAllCompletedOn(SqliteConnection& c, const QList<qint64>& ids)
{
    c.run("DELETE FROM _sync_queue WHERE id IN (SELECT value FROM json_each(?))", {idList(ids)});
}

void SyncQueue::markCompleted(qint64 id)
{
    db().run("DELETE FROM _sync_queue WHERE id = ?", {id});
}

void SyncQueue::markFailed(qint64 id, const QString& error)
{
    settle(id, QueueStatus::failed, error);
}

void SyncQueue::markPending(qint64 id)
{
    settle(id, QueueStatus::pending, {});
}

void SyncQueue::settle(qint64 id, QueueStatus status, const QString& error)
{
    SqliteConnection& c = db();
    SqliteSavepoint tx(c);
    const auto rows = c.query("SELECT * FROM _sync_queue WHERE id = ?", {id});
    const auto item = rows.isEmpty() ? std::nullopt : itemOf(rows.first());
    if (!item) {
        tx.release();
        return;
    }
    QList<SyncQueueItem> newer;
    for (const QVariantMap& row : c.query(kWaitingOfRecord, {item->tableName, item->recordId}))
        if (auto other = itemOf(row); other && other->id != item->id)
            newer.append(std::move(*other));
    // An insert that was sent goes again as it was (see readyChange): edits made meanwhile stay
    // updates of their own, behind it. A delete made meanwhile still takes its place.
    const bool keepsItsRow = item->operation == SyncOperation::insert
                             && std::all_of(newer.cbegin(), newer.cend(), [](const SyncQueueItem& n) { return n.operation == SyncOperation::update; });
    if (newer.isEmpty() || keepsItsRow) {
        if (status == QueueStatus::failed)
            c.run("UPDATE _sync_queue SET status = 'failed', error_message = ?, retry_count = retry_count + 1 WHERE id = ?", {error, id});
        else
            c.run("UPDATE _sync_queue SET status = 'pending' WHERE id = ?", {id});
        tx.release();
        return;
    }
    // A newer change of the record waits: this one carries its columns too and keeps its own place
    // in the queue, ahead of the rows queued after it (see writeReadyOn).
    Change folded = changeOf(*item);
    for (const SyncQueueItem& later : std::as_const(newer))
        folded = fold(folded, changeOf(later));
    c.run("DELETE FROM _sync_queue WHERE table_name = ? AND record_id = ? AND +status IN ('pending', 'failed') AND id <> ?",
          {item->tableName, item->recordId, id});
    c.run("UPDATE _sync_queue SET operation = ?, payload = ?, retry_count = 0, status = 'pending', error_message = NULL WHERE id = ?",
          {toText(folded.operation), payloadText(folded.payload), id});
    tx.release();
}

void SyncQueue::recoverInterrupted()
{
    const auto rows = db().query("SELECT id FROM _sync_queue WHERE status = 'processing' ORDER BY id");
    for (const QVariantMap& row : rows)
        markPending(row.value("id").toLongLong());
}

void SyncQueue::removeRecord(const QString& table, const QString& recordId)
{
    db().run("DELETE FROM _sync_queue WHERE table_name = ? AND record_id = ?", {table, recordId});
}

bool SyncQueue::withdrawDelete(const QString& table, const QString& recordId)
{
    return withdrawDeleteOn(db(), table, recordId);
}

bool SyncQueue::withdrawDeleteOn(SqliteConnection& c, const QString& table, const QString& recordId)
{
    SqliteSavepoint tx(c);
    const QList<QVariantMap> rows =
        c.query("SELECT id, payload FROM _sync_queue WHERE table_name = ? AND record_id = ? AND operation = ? AND +status IN ('pending', 'failed')",
                {table, recordId, toText(SyncOperation::remove)});
    if (rows.isEmpty()) {
        tx.release();
        return false;
    }
    bool folded = false;
    for (const QVariantMap& row : rows) {
        const QJsonObject payload = QJsonDocument::fromJson(row.value(QStringLiteral("payload")).toString().toUtf8()).object();
        const QJsonObject change = payload.value(kFolded).toObject();
        const std::optional<SyncOperation> operation = syncOperationFromText(change.value(QStringLiteral("operation")).toString());
        if (operation && *operation != SyncOperation::remove) {
            // The insert or update the delete took the place of goes again, in that place.
            const QJsonValue columns = change.value(QStringLiteral("payload"));
            const QVariant text = columns.isObject() ? payloadText(columns.toObject()) : QVariant();
            c.run("UPDATE _sync_queue SET operation = ?, payload = ?, status = 'pending', retry_count = 0, error_message = NULL WHERE id = ?",
                  {toText(*operation), text, row.value(QStringLiteral("id"))});
            folded = true;
        } else {
            c.run("DELETE FROM _sync_queue WHERE id = ?", {row.value(QStringLiteral("id"))});
        }
    }
    const bool more = folded || c.scalar("SELECT 1 FROM _sync_queue WHERE table_name = ? AND record_id = ? LIMIT 1", {table, recordId}).isValid();
    c.run(("UPDATE " + table + " SET _sync_status = ? WHERE id = ? AND _sync_status = 'pending_delete'").toUtf8(),
          {more ? QStringLiteral("pending_update") : QStringLiteral("synced"), recordId});
    tx.release();
    return true;
}

bool SyncQueue::hasChanges(const QString& table, const QString& recordId)
{
    return db().scalar("SELECT 1 FROM _sync_queue WHERE table_name = ? AND record_id = ? LIMIT 1", {table, recordId}).isValid();
}

const char* SyncQueue::waitingOfRecordSql()
{
    return kWaitingOfRecord;
}

const char* SyncQueue::recordsWithChangesSql()
{
    return "SELECT record_id FROM _sync_queue WHERE table_name = ?";
}

QSet<QString> SyncQueue::recordsWithChanges(SqliteConnection& c, const QString& table)
{
    QSet<QString> ids;
    for (const QVariantMap& r : c.query(recordsWithChangesSql(), {table}))
        ids.insert(r.value("record_id").toString());
    return ids;
}

} // namespace tv
