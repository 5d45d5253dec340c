/*
 * Free functions that a record store is built from: checking rights, reading a table's rows from
 * the local database, merging the backend's rows into it, and writing changes. They keep no state
 * of their own; services come from the AppContext and what differs between tables comes from the
 * RecordTable. Edits go into the local database as a LocalUnitOfWork, and pushRemoval and nudge
 * start a background push to the backend. In the other direction, mergeRemote queries the backend,
 * lets the caller inspect the answer, then stores it on the database worker and announces the
 * outcome.
 */
#include "record_store_steps.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/background_push.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/database_worker.h"
#include "core/offline/local_row_read.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/table_description.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/utils/notice_log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QMetaObject>

namespace tv::record_store_steps {

bool allowed(AppContext& context, StoreRight right)
{
    auto& device = context.service<DeviceSessionService>();
    switch (right) {
    case StoreRight::add: return device.canAdd();
    case StoreRight::edit: return device.canEdit();
    case StoreRight::remove: return device.canDelete();
    }
    // Reached only by a value outside the three cases, which is refused.
    return false;
}

// Being online is not enough: a client without configuration also counts as unreachable.
bool backendReachable(AppContext& context)
{
    return context.service<ConnectivityService>().isOnline() && context.service<BackendClient>().isConfigured();
}

// For a new record the backend check is awaited before the id is handed back, so the caller writes
// its record only after it. Offline that step is skipped and the id is returned all the same.
QCoro::Task<QString> business(AppContext& context, bool forNewRecord)
{
    auto& businesses = context.service<BusinessService>();
    const QString id = co_await businesses.getActiveBusinessId();
    if (forNewRecord && backendReachable(context))
        co_await businesses.ensureBusinessExists(id);
    co_return id;
}

// Builds the whole list in memory; for large tables the two worker variants below hand rows over
// one at a time instead.
QCoro::Task<QList<QVariantMap>> localRows(AppContext& context, const RecordTable& table, QString business)
{
    const QList<LocalRow> rows = co_await context.service<OfflineRepository>().getAll(table.name, business, table.orderBy, table.ascending);
    QList<QVariantMap> out;
    out.reserve(rows.size());
    for (const LocalRow& row : rows)
        out.append(row.toMap());
    co_return out;
}

// visit runs inside the worker's job, not on the caller's thread, so anything it does to GUI state
// has to go through postToGui. context and table are references that are read again after the
// first wait, so the caller keeps both alive until the task ends.
QCoro::Task<> eachLocalRowOnWorker(AppContext& context, const RecordTable& table, QString business,
                                   std::function<void(QVariantMap&& row)> visit)
{
    OfflineDatabase& database = context.service<OfflineDatabase>();
    // Awaited for its effect only: the database is open before the job is handed over, and the job
    // receives its own connection as an argument.
    QCoro::Task<SqliteConnection*> opening = database.database();
    co_await opening;
    const LocalRowsOf read{table.name, std::move(business), table.orderBy, table.ascending};
    // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
    std::function<int(SqliteConnection&)> job = [read, visit = std::move(visit)](SqliteConnection& c) {
        // The count merely fits the job's int result; nobody reads it after the wait.
        return int(eachLocalRow(c, read, visit));
    };
    QCoro::Task<int> reading = DatabaseWorker::run(database, std::move(job));
    co_await reading;
}

// Same course and same lifetime rules as eachLocalRowOnWorker, but visit gets the raw cells and
// the positions of the wanted columns, which spares building a QVariantMap per row.
QCoro::Task<> eachLocalCellsOnWorker(AppContext& context, const RecordTable& table, QString business, QList<QByteArray> wanted,
                                     std::function<void(const SqliteCells& cells, const CellColumns& at)> visit)
{
    OfflineDatabase& database = context.service<OfflineDatabase>();
    QCoro::Task<SqliteConnection*> opening = database.database();
    co_await opening;
    const LocalRowsOf read{table.name, std::move(business), table.orderBy, table.ascending};
    std::function<int(SqliteConnection&)> job = [read, wanted = std::move(wanted), visit = std::move(visit)](SqliteConnection& c) {
        return int(eachLocalCells(c, read, wanted, visit));
    };
    QCoro::Task<int> reading = DatabaseWorker::run(database, std::move(job));
    co_await reading;
}

// Runs synchronously on the calling thread. True means the row was found and visited; false covers
// both an unknown id and a failure, and only the failure is logged. A std::exception thrown by
// visit ends up here as a failure too.
bool storedCells(AppContext& context, const RecordTable& table, const QString& id, const QList<QByteArray>& wanted,
                 const std::function<void(const SqliteCells& cells, const CellColumns& at)>& visit)
{
    try {
        SqliteConnection& c = context.service<OfflineDatabase>().connection();
        if (!c.columns(table.name).contains(QStringLiteral("id")))
            throw SqliteError(("no such table: " + table.name).toStdString());
        const QStringList flags = TableSpecs::of(table.name).flagColumns;
        // SQLite cannot bind a table name, so it is joined into the text while the id is bound.
        // LIMIT 1 means visit is called at most once.
        return c.eachRow(("SELECT * FROM " + table.name + " WHERE id = ? LIMIT 1").toUtf8(), {id}, [&](const SqliteCells& cells) {
            visit(cells, CellColumns(cells, wanted, flags));
        }) > 0;
    } catch (const std::exception& e) {
        log(table, QStringLiteral("reading back"), QString::fromUtf8(e.what()));
        return false;
    }
}

// Queued even when called from the GUI thread, so the call runs later from the event loop and
// never before this returns. It is tied to the application object, not to the poster, so its
// captures must still be valid then.
void postToGui(std::function<void()> call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

// True means the answer was merged or held nothing to do. False means the context went away, the
// query or merge failed, or accept refused.
QCoro::Task<bool> mergeRemote(AppContext& context, RecordTable table, QString business, std::function<bool(const QList<QVariantMap>& rows)> accept)
{
    // context is a reference that may dangle after a wait, so the token is tested after each one
    // before context is used again.
    const auto alive = context.aliveToken();
    auto query = context.service<BackendClient>().from(table.name);
    query.select().eq(QStringLiteral("business_id"), business);
    if (!table.orderBy.isEmpty())
        query.order(table.orderBy, table.ascending);
    // Taken before the request leaves. If record A has a queued change now and it is pushed while
    // the query is under way, the queue no longer lists A at merge time, yet the answer may still
    // hold the old A; this set still names it.
    const QSet<QString> changing = SyncQueue::recordsWithChanges(context.service<OfflineDatabase>().connection(), table.name);
    const QString askedAt = utcNowText();
    const auto answer = co_await query.execute();
    if (alive.expired())
        co_return false;
    if (!answer.ok()) {
        notice(table.noun + QStringLiteral(" remote sync error (using local data): "), answer.errorText());
        co_return false;
    }
    QJsonArray rows = answer.value.value_or(QJsonArray());
    // accept sees the rows before anything is stored, also when the list is empty, and a refusal
    // leaves the local rows as they were.
    if (accept) {
        QList<QVariantMap> remote;
        remote.reserve(rows.size());
        for (const QJsonValue& v : rows)
            remote.append(v.toObject().toVariantMap());
        if (!accept(remote))
            co_return false;
    }
    // An empty answer still sweeps: every row of the business went on the backend.
    if (rows.isEmpty() && !table.pullSweepsMissing)
        co_return true;
    // Merged on the database worker, as the sync engine's pull is: a book of 200,000 rows would
    // hold the window for seconds.
    TableSpec spec = TableSpecs::of(table.name);
    spec.name = table.name;
    RemoteRows merging = remoteRowsFor(context, spec, std::move(rows), business, table.pullSweepsMissing);
    merging.changingWhenAsked = QStringList(changing.begin(), changing.end());
    merging.askedAt = askedAt;
    // Clears whatever follow-up step remoteRowsFor may have set.
    if (table.pullSkipsAfterMerge)
        merging.afterMerge = {};
    MergeOutcome merged;
    try {
        QCoro::Task<MergeOutcome> storing = DatabaseWorker::merge(context.service<OfflineDatabase>(), std::move(merging));
        merged = co_await storing;
    } catch (const std::exception& e) {
        if (!alive.expired())
            notice(table.noun + QStringLiteral(" remote sync error (using local data): "), QString::fromUtf8(e.what()));
        co_return false;
    }
    if (alive.expired())
        co_return false;
    announcePulled(context, merged);
    co_return true;
}

QCoro::Task<bool> insert(AppContext& context, const RecordTable& table, QString id, QVariantMap row, LocalUnitOfWork alongside)
{
    LocalUnitOfWork unit;
    unit.insert(table.name, std::move(id), std::move(row));
    unit.append(alongside);
    co_return co_await context.service<OfflineRepository>().store(std::move(unit));
}

// With editStoresWhole the changes go to an upsert, so they must hold the complete row; otherwise
// the changed fields are enough.
QCoro::Task<bool> update(AppContext& context, const RecordTable& table, QString id, QVariantMap changes, LocalUnitOfWork alongside)
{
    LocalUnitOfWork unit;
    if (table.editStoresWhole)
        unit.upsert(table.name, std::move(id), std::move(changes));
    else
        unit.update(table.name, std::move(id), std::move(changes));
    unit.append(alongside);
    co_return co_await context.service<OfflineRepository>().store(std::move(unit));
}

QCoro::Task<std::optional<QVariantMap>> stored(AppContext& context, const RecordTable& table, QString id)
{
    co_return co_await context.service<OfflineRepository>().getById(table.name, id);
}

QCoro::Task<bool> store(AppContext& context, LocalUnitOfWork unit)
{
    co_return co_await context.service<OfflineRepository>().store(std::move(unit));
}

void pushRemoval(AppContext& context, const RecordTable& table, const QString& id, std::function<void()> onRefused)
{
    pushDeleteInBackground(context, table.name, id, QStringLiteral("Direct ") + table.name + QStringLiteral(" delete"), std::move(onRefused));
}

// Offline this does nothing and does not tell the caller. The label for table "items" and what
// "update" reads "Direct items update".
void nudge(AppContext& context, const RecordTable& table, const QString& id, const QString& what)
{
    if (context.service<ConnectivityService>().isOnline())
        pushInBackground(context, table.name, id, QStringLiteral("Direct ") + table.name + QLatin1Char(' ') + what);
}

void joinAppReset(AppContext& context, const QString& table, const QObject* owner, std::function<void()> reset, std::function<QCoro::Task<>()> load)
{
    context.service<AppResetService>().registerStore({.name = table, .resetState = std::move(reset), .load = std::move(load), .tables = {table}}, owner);
}

// The signal is not specific to one table, hence the comparison. With owner as the context object,
// Qt drops the connection when owner is destroyed, so drop may capture it.
void onDeletedElsewhere(AppContext& context, const QString& table, const QObject* owner, std::function<void(const QString& id)> drop)
{
    QObject::connect(&context.service<SyncEngine>(), &SyncEngine::deletedElsewhere, owner, [table, drop](const QString& t, const QString& id) {
        if (t == table)
            drop(id);
    });
}

// Speaks of the latest failure, so ask right after a store has returned false.
bool diskWasFull(AppContext& context)
{
    return context.service<OfflineRepository>().lastFailureWasDiskFull();
}

// With doing "reading back" and the noun "items" the notice starts "Error reading back items: ".
void log(const RecordTable& table, const QString& doing, const QString& details)
{
    notice(QStringLiteral("Error ") + doing + QLatin1Char(' ') + table.noun + QStringLiteral(": "), details);
}

} // namespace tv::record_store_steps
