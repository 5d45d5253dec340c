/*
 * Gives the active business to restored rows that have none. adopt goes through the backup's
 * tables in document order, reads each named row again, updates it and, where the table keeps a
 * sync status, queues the change. All of it shares one transaction, so a row's update and its
 * queue entry are committed together.
 */
#include "unowned_rows.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/offline/sync_queue.h"
#include "features/backup/models/backup_format.h"

namespace tv {

namespace {
namespace fmt = backup_format;
} // namespace

// Returns the sum of what the updates report, and 0 without touching anything when there is no
// active business.
int UnownedRows::adopt(SqliteConnection& c, const RowIds& rows, const QString& activeBusinessId, const QString& stamp)
{
    if (activeBusinessId.isEmpty())
        return 0;
    int adopted = 0;
    SqliteTransaction tx(c);
    for (const QString& table : fmt::tables()) {
        const QStringList ids = rows.value(table);
        if (ids.isEmpty() || table == fmt::kBusinesses)
            continue;
        const QStringList columns = c.columns(table);
        if (!columns.contains(fmt::kBusinessIdColumn))
            continue;
        // A table without a sync status column is only updated locally; nothing is queued for it.
        const bool synced = columns.contains(sync_columns::kStatus);
        // The condition on business_id is asked again here because the user's consent comes after
        // the restore, and a row may have found a business in between.
        const QByteArray unowned = ("SELECT " + (synced ? sync_columns::kStatus : QStringLiteral("id")) + " FROM " + table
                                    + " WHERE id = ? AND (business_id IS NULL OR business_id = '')")
                                       .toUtf8();
        for (const QString& id : ids) {
            const QList<QVariantMap> found = c.query(unowned, {id});
            if (found.isEmpty())
                continue;
            const QString status = found.first().value(sync_columns::kStatus).toString();
            if (!synced) {
                adopted += c.run(("UPDATE " + table + " SET business_id = ? WHERE id = ?").toUtf8(), {activeBusinessId, id});
                continue;
            }
            // A queued change after a delete would bring the record back.
            if (status == QLatin1String("pending_delete"))
                continue;
            // A row still waiting to be created keeps that status; "pending_update" would lose the
            // mark that its creation is not sent yet.
            const bool unsent = status == QLatin1String("pending_create");
            adopted += c.run(("UPDATE " + table + " SET business_id = ?, _sync_status = ?, _local_updated_at = ? WHERE id = ?").toUtf8(),
                             {activeBusinessId, unsent ? QStringLiteral("pending_create") : QStringLiteral("pending_update"), stamp, id});
            // The queued change carries the business id alone, not the rest of the row.
            SyncQueue::enqueueOn(c, SyncOperation::update, id, table, QVariantMap{{fmt::kBusinessIdColumn, activeBusinessId}}, stamp);
        }
    }
    tx.commit();
    return adopted;
}

} // namespace tv
