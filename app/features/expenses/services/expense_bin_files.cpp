#include "expense_bin_files.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/attachment_storage.h"
#include "core/services/entity_media_service.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonArray>

#include <stdexcept>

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
    QStringList out;
    for (const QString& url : addressesIn(item)) {
        // Only an object this application stored in this backend's storage, in its own folders.
        const std::optional<QString> path = media_paths::fromBackendUrl(url, baseUrl);
        if (!path || !media_paths::isOwn(*path))
            continue;
        if (c.scalar("SELECT 1 FROM expense_entries WHERE attachment_url = ? AND coalesce(_sync_status, '') <> 'pending_delete' LIMIT 1", {url}).isValid())
            continue;
        // Another copy in the bin may still bring a record of it back.
        if (c.scalar("SELECT 1 FROM recycle_bin_items WHERE id <> ? AND instr(original_data, ?) > 0 LIMIT 1", {item.id, url}).isValid())
            continue;
        out.append(url);
    }
    return out;
}

QCoro::Task<> purge(AppContext& context, RecycleBinItem item)
{
    QStringList urls;
    try {
        urls = toRemove(context.service<OfflineDatabase>().connection(), item, context.service<BackendClient>().baseUrl());
    } catch (const std::exception& e) {
        notice(QStringLiteral("Expense bill file purge: "), QString::fromUtf8(e.what()));
        co_return;
    }
    const ContextAlive alive = ContextAlive::of(context);
    for (const QString& url : std::as_const(urls)) {
        // Each removal works with the backend of the context it starts in.
        if (alive.gone())
            co_return;
        QCoro::Task<> removing = AttachmentStorage::deleteAttachment(url);
        co_await removing;
    }
}

} // namespace tv::expense_bin_files
