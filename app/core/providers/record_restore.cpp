/*
 * Decides under which id a deleted record returns, and builds the step that takes back its waiting
 * delete. wayBack judges the record's own id first, then the derived one, by the row's sync status
 * and the delete queue; it only reads. The withdrawal looks at the queue again when its unit runs,
 * since the delete may have left in between.
 */
#include "record_restore.h"

#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_queue.h"
#include "core/offline/sync_queue_item.h"

#include <QtCore/QUuid>

#include <optional>
#include <stdexcept>

namespace tv::record_restore {

namespace {

// Must stay as it is: another value would derive other ids, and one record restored on two
// counters would become two.
const QUuid kRestoredNamespace(QStringLiteral("{6f1c2d8e-4b7a-5e39-9a0d-3c5b7e1f2a64}"));

std::optional<QString> statusOf(SqliteConnection& c, const QString& table, const QString& id)
{
    // A NULL status reads as an empty one, so none returned means only that the row is missing.
    const QList<QVariantMap> rows = c.query(("SELECT coalesce(_sync_status, '') AS s FROM " + table + " WHERE id = ?").toUtf8(), {id});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().value(QStringLiteral("s")).toString();
}

bool deleteWaits(SqliteConnection& c, const QString& table, const QString& id)
{
    return c.scalar("SELECT 1 FROM _sync_queue WHERE table_name = ? AND record_id = ? AND operation = ? AND status IN ('pending', 'failed') LIMIT 1",
                    {table, id, toText(SyncOperation::remove)})
        .isValid();
}

// How the record under this very id comes back, when the file says; none when it holds no trace
// of it.
std::optional<Way> wayOf(SqliteConnection& c, const QString& table, const QString& id)
{
    const std::optional<QString> status = statusOf(c, table, id);
    if (!status)
        return std::nullopt;
    if (*status != QLatin1String("pending_delete"))
        return Way::back;
    if (deleteWaits(c, table, id))
        return Way::withdraw;
    // Still marked deleted, but no pending or failed delete is left to take back, so this id is
    // given up.
    return std::nullopt;
}

} // namespace

QString restoredIdOf(const QString& deletedId)
{
    return QUuid::createUuidV5(kRestoredNamespace, deletedId + QStringLiteral("/restored")).toString(QUuid::WithoutBraces);
}

Return wayBack(SqliteConnection& c, const QString& table, const QString& deletedId, bool neverSent)
{
    if (const std::optional<Way> own = wayOf(c, table, deletedId))
        return {*own, deletedId};
    // The backend never knew it: nobody else can hold it under that id.
    if (neverSent)
        return {Way::insert, deletedId};
    const QString again = restoredIdOf(deletedId);
    // An earlier restore may already stand under the derived id; finding it avoids a second
    // insert.
    if (const std::optional<Way> restored = wayOf(c, table, again))
        return {*restored, again};
    return {Way::insert, again};
}

LocalUnitOfWork withdrawal(const QString& table, const QString& id, bool optional)
{
    LocalUnitOfWork unit;
    unit.write(table, [table, id, optional](SqliteConnection& c) {
        if (!SyncQueue::withdrawDeleteOn(c, table, id) && !optional)
            throw std::runtime_error(("the delete of " + table + ' ' + id + " was sent meanwhile").toStdString());
    });
    return unit;
}

} // namespace tv::record_restore
