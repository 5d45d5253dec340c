/*
 * Gives rows of other businesses to the active one, table by table, and queues the change for each
 * row of a synced table. One entry point takes the rows of a named business; the other takes those
 * of all other businesses, but only in tables where the active one has no row. Both work through
 * moveRows, which releases its savepoint only after its last row. A failure is noted and the next
 * table is tried, so the returned count covers completed moves only.
 */
#include "foreign_rows_mover.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/offline/sync_queue.h"
#include "core/utils/notice_log.h"
#include "features/backup/models/backup_format.h"

namespace tv {

namespace {

namespace fmt = backup_format;

// The backed-up tables that keep a business id; names from the format's own list.
QStringList businessTables(SqliteConnection& c)
{
    QStringList out;
    // The business's own row is not moved between businesses, so its table is left out.
    for (const QString& table : fmt::tables())
        if (table != fmt::kBusinesses && c.columns(table).contains(fmt::kBusinessIdColumn))
            out << table;
    return out;
}

// Rows waiting for their deletion stay where they are: a queued change after a delete would
// bring the record back.
int moveRows(SqliteConnection& c, const QString& table, const QString& from, const QString& to, const QString& stamp)
{
    const bool synced = c.columns(table).contains(sync_columns::kStatus);
    SqliteSavepoint tx(c);
    // Without a status column there is nothing to mark or queue, so one statement moves all the
    // rows.
    if (!synced) {
        const int n = c.run(("UPDATE " + table + " SET business_id = ? WHERE business_id = ?").toUtf8(), {to, from});
        tx.release();
        return n;
    }
    // NULL is asked for by name, since in SQL NULL != 'pending_delete' is not true and such rows
    // would be left behind.
    const QList<QVariantMap> rows =
        c.query(("SELECT id, _sync_status FROM " + table + " WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status != 'pending_delete')").toUtf8(),
                {from});
    int moved = 0;
    for (const QVariantMap& row : rows) {
        const QString id = row.value(QStringLiteral("id")).toString();
        // A row not yet sent stays pending_create, as the backend has no record to update; any
        // other status, NULL included, becomes pending_update.
        const bool unsent = row.value(sync_columns::kStatus).toString() == QLatin1String("pending_create");
        moved += c.run(("UPDATE " + table + " SET business_id = ?, _sync_status = ?, _local_updated_at = ? WHERE id = ?").toUtf8(),
                       {to, unsent ? QStringLiteral("pending_create") : QStringLiteral("pending_update"), stamp, id});
        // The entry is an update holding only the new business id, for unsent rows as well.
        SyncQueue::enqueueOn(c, SyncOperation::update, id, table, QVariantMap{{fmt::kBusinessIdColumn, to}}, stamp);
    }
    tx.release();
    return moved;
}

} // namespace

int ForeignRowsMover::moveBusiness(SqliteConnection& c, const QString& fromBusinessId, const QString& activeBusinessId, const QString& stamp)
{
    // An empty source would match the rows stored with an empty business id, and equal ids would
    // stamp and queue rows that do not change.
    if (activeBusinessId.isEmpty() || fromBusinessId.isEmpty() || fromBusinessId == activeBusinessId)
        return 0;
    int moved = 0;
    for (const QString& table : businessTables(c)) {
        try {
            moved += moveRows(c, table, fromBusinessId, activeBusinessId, stamp);
        } catch (const std::exception& e) {
            notice(QStringLiteral("Moving restored rows of ") + table + QStringLiteral(" skipped: "), QString::fromUtf8(e.what()));
        }
    }
    return moved;
}

int ForeignRowsMover::moveOrphaned(SqliteConnection& c, const QString& activeBusinessId, const QString& stamp)
{
    if (activeBusinessId.isEmpty())
        return 0;
    int moved = 0;
    for (const QString& table : businessTables(c)) {
        try {
            const QByteArray own = ("SELECT COUNT(*) FROM " + table + " WHERE business_id = ?").toUtf8();
            // Asked once per table, before any move. With rows of A and B both are moved, though
            // A's rows already belong to the active business by the time B's turn comes. The count
            // looks at no status, so even a row waiting for deletion keeps the table out.
            if (c.scalar(own, {activeBusinessId}).toLongLong() > 0)
                continue;
            // Rows without a business, NULL or empty, are not taken here.
            const QByteArray others = ("SELECT DISTINCT business_id FROM " + table + " WHERE business_id IS NOT NULL AND business_id != '' AND business_id != ?").toUtf8();
            for (const QVariantMap& row : c.query(others, {activeBusinessId}))
                moved += moveRows(c, table, row.value(fmt::kBusinessIdColumn).toString(), activeBusinessId, stamp);
        } catch (const std::exception& e) {
            // If B's move fails after A's, A's rows stay in the count and the table's remaining
            // businesses are passed over.
            notice(QStringLiteral("Moving other businesses' rows of ") + table + QStringLiteral(" skipped: "), QString::fromUtf8(e.what()));
        }
    }
    return moved;
}

} // namespace tv
