#include "sync_queue.h"

#include "core/app_context.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "offline_database.h"
#include "sqlite_connection.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {

namespace {
QVariant payloadText(const std::optional<QVariantMap>& payload)
{
    if (!payload)
        return QVariant();
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(*payload)).toJson(QJsonDocument::Compact));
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
    return OfflineDatabase::instance().connection();
}

void SyncQueue::enqueue(const QString& operation, const QString& recordId, const QString& table, const std::optional<QVariantMap>& payload)
{
    SqliteConnection& c = db();
    std::optional<QVariantMap> toQueue = payload;
    QString op = operation;
    try {
        const auto waiting = c.query("SELECT operation, payload FROM _sync_queue WHERE table_name = ? AND record_id = ? AND status = ? ORDER BY id",
                                     {table, recordId, QStringLiteral("pending")});
        if (!waiting.isEmpty()) {
            const QString earlier = waiting.first().value("operation").toString();
            const auto earlierPayload = SyncQueueItem::fromMap(waiting.first()).payload;
            if (op == QLatin1String("delete") && earlier == QLatin1String("insert")) {
                // The record never reached the backend: nothing to tell it.
                c.run("DELETE FROM _sync_queue WHERE table_name = ? AND record_id = ? AND status = ?", {table, recordId, QStringLiteral("pending")});
                return;
            }
            if (op == QLatin1String("update") && (earlier == QLatin1String("insert") || earlier == QLatin1String("update"))) {
                // The waiting operation must still carry the whole change: an update's columns are
                // merged into it, never sent alone in its place.
                QVariantMap merged = earlierPayload.value_or(QVariantMap());
                const QVariantMap fresh = payload.value_or(QVariantMap());
                for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
                    merged.insert(it.key(), it.value());
                if (earlier == QLatin1String("insert")) {
                    c.run("UPDATE _sync_queue SET payload = ?, created_at = ? WHERE table_name = ? AND record_id = ? AND status = ? AND operation = ?",
                          {payloadText(merged), utcNowText(), table, recordId, QStringLiteral("pending"), QStringLiteral("insert")});
                    return;
                }
                toQueue = merged;
            }
            c.run("DELETE FROM _sync_queue WHERE table_name = ? AND record_id = ? AND status = ?", {table, recordId, QStringLiteral("pending")});
        }
    } catch (const SqliteError& e) {
        notice(QStringLiteral("SyncQueue dedup check error: "), QString::fromUtf8(e.what()));
    }
    c.run("INSERT OR REPLACE INTO _sync_queue (table_name, record_id, operation, payload, created_at, retry_count, status) "
          "VALUES (?, ?, ?, ?, ?, 0, 'pending')",
          {table, recordId, op, payloadText(toQueue), utcNowText()});
}

QList<SyncQueueItem> SyncQueue::getPending()
{
    QList<SyncQueueItem> items;
    for (const QVariantMap& row : db().query("SELECT * FROM _sync_queue WHERE status = ? OR status = ? ORDER BY created_at ASC",
                                             {QStringLiteral("pending"), QStringLiteral("failed")}))
        items.append(SyncQueueItem::fromMap(row));
    return items;
}

int SyncQueue::getPendingCount()
{
    return db().scalar("SELECT COUNT(*) as cnt FROM _sync_queue WHERE status IN (?, ?)", {QStringLiteral("pending"), QStringLiteral("failed")}).toInt();
}

void SyncQueue::markProcessing(qint64 id)
{
    db().run("UPDATE _sync_queue SET status = ? WHERE id = ?", {QStringLiteral("processing"), id});
}

void SyncQueue::markCompleted(qint64 id)
{
    db().run("DELETE FROM _sync_queue WHERE id = ?", {id});
}

void SyncQueue::markFailed(qint64 id, const QString& error)
{
    db().run("UPDATE _sync_queue SET status = ?, error_message = ?, retry_count = retry_count + 1 WHERE id = ?",
             {QStringLiteral("failed"), error, id});
}

void SyncQueue::markPending(qint64 id)
{
    db().run("UPDATE OR IGNORE _sync_queue SET status = 'pending' WHERE id = ?", {id});
    db().run("DELETE FROM _sync_queue WHERE id = ? AND status = 'processing'", {id});
}

void SyncQueue::removeRecord(const QString& table, const QString& recordId)
{
    db().run("DELETE FROM _sync_queue WHERE table_name = ? AND record_id = ?", {table, recordId});
}

} // namespace tv
