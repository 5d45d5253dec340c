#include "expense_bin_files.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/worker_read.h"
#include "core/services/attachment_storage.h"
#include "core/services/entity_media_service.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

namespace tv::expense_bin_files {

namespace {

QStringList addressesIn(const RecycleBinItem& item)
{
    QStringList out;
    const auto take = [&out](const QJsonObject& record) {
        const QString url = record.value(QStringLiteral("attachment_url")).toString().trimmed();
        if (!url.isEmpty() && !out.contains(url))
            out.append(url);
    };
    take(item.originalData);
    for (const QJsonValue& v : item.originalData.value(QStringLiteral("entries")).toArray())
        take(v.toObject());
    return out;
}

} // namespace

QStringList toRemove(SqliteConnection& c, const RecycleBinItem& item, const QString& baseUrl)
{
    QStringList candidates;
    for (const QString& url : addressesIn(item)) {
        // Only an object this application stored in this backend's storage, in its own folders.
        const std::optional<QString> path = media_paths::fromBackendUrl(url, baseUrl);
        if (path && media_paths::isOwn(*path))
            candidates.append(url);
    }
    if (candidates.isEmpty())
        return {};
    // One look through each table for all the item's files at once.
    const QString asked = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(candidates)).toJson(QJsonDocument::Compact));
    QSet<QString> kept;
    for (const QVariantMap& row : c.query("SELECT DISTINCT attachment_url AS url FROM expense_entries WHERE attachment_url IN (SELECT value FROM json_each(?)) "
                                          "AND coalesce(_sync_status, '') <> 'pending_delete'",
                                          {asked}))
        kept.insert(row.value(QStringLiteral("url")).toString());
    // Another copy in the bin may still bring a record of it back. The bin is the outer loop: each
    // copy is read once, whatever the number of files.
    for (const QVariantMap& row : c.query("SELECT DISTINCT f.value AS url FROM recycle_bin_items r CROSS JOIN json_each(?) f "
                                          "WHERE r.id <> ? AND instr(r.original_data, f.value) > 0",
                                          {asked, item.id}))
        kept.insert(row.value(QStringLiteral("url")).toString());
    QStringList out;
    for (const QString& url : std::as_const(candidates))
        if (!kept.contains(url))
            out.append(url);
    return out;
}

QCoro::Task<> purge(AppContext& context, RecycleBinItem item)
{
    const ContextAlive alive = ContextAlive::of(context);
    const QString baseUrl = context.service<BackendClient>().baseUrl();
    // The checks scan the entries and the bin: on the worker, never on the window's thread.
    QCoro::Task<QueryOutcome<QStringList>> reading = worker_read::onWorker<QStringList>(
        context, QStringLiteral("Expense bill file purge"), QStringLiteral("Expense bill file purge"),
        [item, baseUrl](SqliteConnection& c) { return toRemove(c, item, baseUrl); });
    const QueryOutcome<QStringList> urls = co_await reading;
    // A failed read is logged by the read itself; nothing is removed.
    if (!urls.ok() || alive.gone())
        co_return;
    for (const QString& url : std::as_const(*urls.value)) {
        // Each removal works with the backend of the context it starts in.
        if (alive.gone())
            co_return;
        QCoro::Task<> removing = AttachmentStorage::deleteAttachment(url);
        co_await removing;
    }
}

} // namespace tv::expense_bin_files
