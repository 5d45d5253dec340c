#include "offline_repository.h"

#include "core/app_context.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "database_worker.h"
#include "local_row_read.h"
#include "offline_database.h"
#include "remote_merge.h"
#include "row_writer.h"
#include "sqlite_connection.h"
#include "sync_columns.h"
#include "sync_engine.h"
#include "sync_queue.h"
#include "table_description.h"

#include <QtConcurrent/QtConcurrentMap>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tv {

using sync_columns::kStatus;
using sync_columns::kUpdated;

namespace {


// Maps and lists are never stored nor queued.
QVariantMap withoutNested(QVariantMap m)
{
    for (auto it = m.begin(); it != m.end();)
        it = isNested(it.value()) ? m.erase(it) : std::next(it);
    return m;
}

// What a caller may change of a row: its flat values, never the sync columns.
QVariantMap changeOf(const QVariantMap& data)
{
    QVariantMap change = withoutNested(data);
    change.remove(kStatus);
    change.remove(kUpdated);
    return change;
}

void fallback(const char* op, const QString& table, const std::exception& e)
{
    notice(QStringLiteral("OfflineRepository %1 fallback (%2): ").arg(QLatin1String(op), table), QString::fromUtf8(e.what()));
}

// Column names reach SQL only after the table's own layout has them.
void checkColumns(SqliteConnection& c, const QString& table, const QStringList& wanted)
{
    const QStringList layout = c.columns(table);
    if (layout.isEmpty())
        throw SqliteError(("no such table: " + table).toStdString());
    for (const QString& col : wanted)
        if (!layout.contains(col))
            throw SqliteError(("table " + table + " has no column named " + col).toStdString());
}


// The row of an insert as it is queued: its flat values and its id.
QVariantMap insertPayload(const QString& id, const QVariantMap& data)
{
    QVariantMap row = withoutNested(data);
    row.insert(QStringLiteral("id"), id);
    return row;
}

// Inserts of one table's rows, their columns checked against the layout once per column set.
class InsertWriter {
public:
    InsertWriter(SqliteConnection& c, QString table) : m_conn(c), m_table(table), m_rows(c, std::move(table)) {}

    // The row as it is stored: the queued values, marked never sent at the time given.
    void insert(QVariantMap row, const QString& now)
    {
        row.insert(kStatus, QStringLiteral("pending_create"));
        row.insert(kUpdated, now);
        QStringList columns = row.keys();
        if (columns != m_checked) {
            checkColumns(m_conn, m_table, columns);
            m_checked = columns;
        }
        m_rows.replace(columns, row.values());
    }

private:
    SqliteConnection& m_conn;
    QString m_table;
    RowWriter m_rows;
    QStringList m_checked;
};

// Updates of one table's rows, building the statement text once per column set.
class UpdateWriter {
public:
    UpdateWriter(SqliteConnection& c, QString table) : m_conn(c), m_table(std::move(table)) {}

    void update(const QString& id, const QVariantMap& change, const QString& now)
    {
        const QStringList columns = change.keys();
        if (m_sql.isEmpty() || columns != m_columns) {
            checkColumns(m_conn, m_table, QStringList(columns) << kStatus << kUpdated);
            QStringList sets;
            for (const QString& col : columns)
                sets << col + QStringLiteral(" = ?");
            // A record the backend has never been sent stays "pending_create": deleting it then
            // needs nothing from the backend.
            sets << QStringLiteral("_sync_status = CASE WHEN _sync_status = 'pending_create' THEN 'pending_create' ELSE 'pending_update' END")
                 << QStringLiteral("_local_updated_at = ?");
            m_sql = ("UPDATE " + m_table + " SET " + sets.join(", ") + " WHERE id = ?").toUtf8();
            m_columns = columns;
        }
        QVariantList values = change.values();
        values << now << id;
        m_conn.run(m_sql, values);
    }

private:
    SqliteConnection& m_conn;
    QString m_table;
    QStringList m_columns;
    QByteArray m_sql;
};

// No automatic checkpoint on the connection while it lives; the setting it had comes back
// however the write ends (the connection may be the GUI thread's own).
class AutoCheckpointOff {
public:
    explicit AutoCheckpointOff(SqliteConnection& c) : m_conn(c), m_pages(c.scalar("PRAGMA wal_autocheckpoint").toInt())
    {
        m_conn.exec("PRAGMA wal_autocheckpoint=0");
    }
    ~AutoCheckpointOff()
    {
        try {
            m_conn.exec("PRAGMA wal_autocheckpoint=" + QByteArray::number(m_pages));
        } catch (...) {
        }
    }
    AutoCheckpointOff(const AutoCheckpointOff&) = delete;
    AutoCheckpointOff& operator=(const AutoCheckpointOff&) = delete;

private:
    SqliteConnection& m_conn;
    int m_pages;
};

} // namespace

OfflineRepository& OfflineRepository::instance()
{
    return AppContext::current().service<OfflineRepository>();
}

OfflineDatabase& OfflineRepository::database()
{
    return m_context.service<OfflineDatabase>();
}

SqliteConnection& OfflineRepository::db()
{
    return database().connection();
}

QCoro::Task<SqliteConnection*> OfflineRepository::opened()
{
    SqliteConnection* c = co_await database().database();
    co_return c;
}

SyncQueue& OfflineRepository::queue()
{
    return m_context.service<SyncQueue>();
}

bool OfflineRepository::storeChange(const char* op, const QString& table, const std::function<void(SqliteConnection&)>& write)
{
    try {
        write(db());
    } catch (const std::exception& e) {
        const auto* sqlite = dynamic_cast<const SqliteError*>(&e);
        m_diskFull = sqlite && sqlite->diskFull;
        fallback(op, table, e);
        return false;
    }
    triggerSyncIfOnline();
    return database().isPersistent();
}

void OfflineRepository::triggerSyncIfOnline()
{
    // Without a reachable backend the queue is not touched: a write stays as fast as the first.
    auto& engine = m_context.service<SyncEngine>();
    if (engine.canPush())
        startDetached(engine.pushPendingChanges());
}

void OfflineRepository::writeInsert(SqliteConnection& c, const QString& table, const QString& id, const QVariantMap& data)
{
    const QVariantMap payload = insertPayload(id, data);
    const QString now = utcNowText();
    InsertWriter(c, table).insert(payload, now);
    SyncQueue::enqueueWithinOn(c, SyncOperation::insert, id, table, payload, now);
}

QCoro::Task<bool> OfflineRepository::insertLocal(QString table, QString id, QVariantMap data)
{
    co_return storeChange("insertLocal", table, [&](SqliteConnection& c) {
        // The row and its queue entry land together or not at all.
        SqliteTransaction tx(c);
        writeInsert(c, table, id, data);
        follow(c, {{table, id}});
        tx.commit();
    });
}

void OfflineRepository::writeUpdate(SqliteConnection& c, const QString& table, const QString& id, const QVariantMap& data)
{
    const QVariantMap payload = changeOf(data);
    const QString now = utcNowText();
    UpdateWriter(c, table).update(id, payload, now);
    SyncQueue::enqueueWithinOn(c, SyncOperation::update, id, table, payload, now);
}

QCoro::Task<bool> OfflineRepository::updateLocal(QString table, QString id, QVariantMap data)
{
    co_return storeChange("updateLocal", table, [&](SqliteConnection& c) {
        SqliteTransaction tx(c);
        writeUpdate(c, table, id, data);
        follow(c, {{table, id}});
        tx.commit();
    });
}

void OfflineRepository::writeUpsert(SqliteConnection& c, const QString& table, const QString& id, const QVariantMap& data)
{
    QVariantMap change = changeOf(data);
    change.insert(QStringLiteral("id"), id);
    checkColumns(c, table, change.keys() << kStatus << kUpdated);
    QStringList columns = change.keys();
    QVariantList values = change.values();
    QStringList sets;
    for (const QString& col : std::as_const(columns))
        if (col != QLatin1String("id"))
            sets << col + QStringLiteral(" = excluded.") + col;
    sets << QStringLiteral("_sync_status = CASE WHEN ") + table
                + QStringLiteral("._sync_status = 'pending_create' THEN 'pending_create' ELSE 'pending_update' END")
         << QStringLiteral("_local_updated_at = excluded._local_updated_at");
    const QString now = utcNowText();
    columns << kStatus << kUpdated;
    values << QStringLiteral("pending_create") << now;
    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    const QByteArray sql = ("INSERT INTO " + table + " (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ") ON CONFLICT(id) DO UPDATE SET "
                            + sets.join(", ") + " RETURNING *")
                               .toUtf8();
    const QList<QVariantMap> stored = c.query(sql, values);
    if (stored.isEmpty())
        throw SqliteError("the row was not stored");
    QVariantMap whole = stored.first();
    const bool unsent = whole.value(kStatus).toString() == QLatin1String("pending_create");
    whole.remove(kStatus);
    whole.remove(kUpdated);
    // Empty columns are the table's defaults on the backend too; leaving them out spares
    // an older backend the columns it lacks.
    for (auto it = whole.begin(); it != whole.end();)
        it = it->isNull() ? whole.erase(it) : std::next(it);
    change.remove(QStringLiteral("id"));
    if (unsent)
        SyncQueue::enqueueWithinOn(c, SyncOperation::insert, id, table, whole, now);
    else
        SyncQueue::enqueueWithinOn(c, SyncOperation::update, id, table, change, now);
}

QCoro::Task<bool> OfflineRepository::upsertLocal(QString table, QString id, QVariantMap data)
{
    co_return storeChange("upsertLocal", table, [&](SqliteConnection& c) {
        SqliteTransaction tx(c);
        writeUpsert(c, table, id, data);
        follow(c, {{table, id}});
        tx.commit();
    });
}

void OfflineRepository::writeStep(SqliteConnection& c, const LocalUnitOfWork::Step& step)
{
    switch (step.kind) {
    case LocalUnitOfWork::Kind::insert:
        if (step.complete) {
            QVariantMap row = step.data;
            step.complete(c, row);
            writeInsert(c, step.table, step.id, row);
        } else {
            writeInsert(c, step.table, step.id, step.data);
        }
        break;
    case LocalUnitOfWork::Kind::update: writeUpdate(c, step.table, step.id, step.data); break;
    case LocalUnitOfWork::Kind::upsert: writeUpsert(c, step.table, step.id, step.data); break;
    case LocalUnitOfWork::Kind::remove: writeDelete(c, step.table, step.id); break;
    case LocalUnitOfWork::Kind::write: step.statement(c); break;
    }
}

void OfflineRepository::writeUnit(SqliteConnection& c, const LocalUnitOfWork& unit)
{
    QList<std::pair<QString, QString>> written;
    for (const LocalUnitOfWork::Step& step : unit.steps()) {
        writeStep(c, step);
        if (step.kind != LocalUnitOfWork::Kind::write && !written.contains(std::pair{step.table, step.id}))
            written.append({step.table, step.id});
    }
    follow(c, written);
}

void OfflineRepository::follow(SqliteConnection& c, const QList<std::pair<QString, QString>>& written)
{
    for (const auto& [table, id] : written)
        if (const auto& follower = TableSpecs::of(table).followLocalWrite)
            follower(m_context, c, id);
}

void OfflineRepository::unitStored(const LocalUnitOfWork& unit)
{
    triggerSyncIfOnline();
    unit.stored();
}

void OfflineRepository::writeSteps(SqliteConnection& c, const LocalUnitOfWork& unit)
{
    SqliteTransaction tx(c);
    writeUnit(c, unit);
    tx.commit();
}

void OfflineRepository::writeStepsAtOnce(SqliteConnection& c, const LocalUnitOfWork& unit)
{
    using Kind = LocalUnitOfWork::Kind;
    const QList<LocalUnitOfWork::Step>& steps = unit.steps();
    // A record written once in the unit has, when its turn comes, the waiting rows it has now:
    // no other step touches its queue rows (a plain write queues nothing). A record written more
    // than once folds step by step, as a plain store does.
    QHash<std::pair<QString, QString>, int> writesOf;
    for (const LocalUnitOfWork::Step& step : steps)
        if (step.kind != Kind::write)
            ++writesOf[{step.table, step.id}];
    struct Prepared {
        qsizetype step;
        QVariantMap payload;
        QList<QVariantMap> waiting;
        bool sentInsert = false;
        SyncQueue::ReadyChange ready{};
    };
    SqliteTransaction tx(c);
    QList<Prepared> prepared;
    QHash<qsizetype, qsizetype> preparedOf;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const LocalUnitOfWork::Step& step = steps[i];
        // A row completed in the transaction is written in its turn, after the steps it reads.
        if ((step.kind != Kind::insert && step.kind != Kind::update) || step.complete || writesOf.value({step.table, step.id}) != 1)
            continue;
        preparedOf.insert(i, prepared.size());
        QList<QVariantMap> waiting = c.query(SyncQueue::waitingOfRecordSql(), {step.table, step.id});
        const bool sent = step.kind == Kind::update && !waiting.isEmpty() && SyncQueue::insertWasSent(c, step.table, step.id);
        prepared.append({i, {}, std::move(waiting), sent});
    }
    // Turning thousands of payloads into text is most of such a unit's time: done side by side,
    // by the very function a plain store uses, so every text is the same to the byte.
    QtConcurrent::blockingMap(prepared, [&steps](Prepared& p) {
        const LocalUnitOfWork::Step& step = steps[p.step];
        const bool insert = step.kind == Kind::insert;
        p.payload = insert ? insertPayload(step.id, step.data) : changeOf(step.data);
        p.ready = SyncQueue::readyChange(p.waiting, insert ? SyncOperation::insert : SyncOperation::update, p.payload, p.sentInsert);
        p.waiting.clear();
    });
    std::map<QString, InsertWriter> inserts;
    std::map<QString, UpdateWriter> updates;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const LocalUnitOfWork::Step& step = steps[i];
        const auto ready = preparedOf.constFind(i);
        if (ready == preparedOf.cend()) {
            writeStep(c, step);
            continue;
        }
        const Prepared& p = prepared[*ready];
        if (step.kind == Kind::insert)
            inserts.try_emplace(step.table, c, step.table).first->second.insert(p.payload, utcNowText());
        else
            updates.try_emplace(step.table, c, step.table).first->second.update(step.id, p.payload, utcNowText());
        SyncQueue::writeReadyOn(c, step.id, step.table, p.ready, utcNowText());
    }
    tx.commit();
}

QCoro::Task<bool> OfflineRepository::store(LocalUnitOfWork unit)
{
    if (unit.isEmpty())
        co_return true;
    const bool stored = storeChange("store", unit.steps().first().table, [&](SqliteConnection& c) { writeSteps(c, unit); });
    if (stored)
        unit.stored();
    co_return stored;
}

QCoro::Task<bool> OfflineRepository::storeOnWorker(LocalUnitOfWork unit)
{
    if (unit.isEmpty())
        co_return true;
    for (const LocalUnitOfWork::Step& step : unit.steps()) {
        if (step.kind == LocalUnitOfWork::Kind::remove)
            throw std::logic_error("a delete is not stored on a worker");
        // Followers run on the GUI thread's connection and objects.
        if (step.kind != LocalUnitOfWork::Kind::write && TableSpecs::of(step.table).followLocalWrite)
            throw std::logic_error("a record another follows is not stored on a worker");
    }
    struct Failure {
        QString text;
        bool diskFull = false;
    };
    const auto failure = std::make_shared<std::optional<Failure>>();
    std::function<int(SqliteConnection&)> job = [this, unit, failure, deferred = m_checkpointsDeferred > 0](SqliteConnection& c) -> int {
        try {
            std::optional<AutoCheckpointOff> off;
            if (deferred)
                off.emplace(c);
            writeStepsAtOnce(c, unit);
            return 1;
        } catch (const std::exception& e) {
            const auto* sqlite = dynamic_cast<const SqliteError*>(&e);
            *failure = Failure{QString::fromUtf8(e.what()), sqlite && sqlite->diskFull};
            return 0;
        }
    };
    const QString table = unit.steps().first().table;
    QCoro::Task<int> storing = DatabaseWorker::run(database(), std::move(job));
    const int stored = co_await storing;
    if (!stored) {
        m_diskFull = failure->has_value() && (*failure)->diskFull;
        notice(QStringLiteral("OfflineRepository storeOnWorker fallback (%1): ").arg(table), failure->has_value() ? (*failure)->text : QString());
        co_return false;
    }
    triggerSyncIfOnline();
    unit.stored();
    co_return database().isPersistent();
}

QCoro::Task<> OfflineRepository::checkpointDeferred()
{
    if (m_checkpointsDeferred == 0 || --m_checkpointsDeferred > 0)
        co_return;
    // PASSIVE: a reader at the counter is never waited for; what it holds back the next
    // automatic checkpoint takes.
    std::function<int(SqliteConnection&)> job = [](SqliteConnection& c) -> int {
        try {
            c.exec("PRAGMA wal_checkpoint(PASSIVE)");
            return 1;
        } catch (const std::exception& e) {
            notice(QStringLiteral("OfflineRepository checkpoint fallback: "), QString::fromUtf8(e.what()));
            return 0;
        }
    };
    QCoro::Task<int> checkpointing = DatabaseWorker::run(database(), std::move(job));
    co_await checkpointing;
}

void OfflineRepository::writeDelete(SqliteConnection& c, const QString& table, const QString& id)
{
    checkColumns(c, table, {kStatus});
    // Only a record whose insert was never attempted is unknown to the backend. Once a push
    // of it has started it may have landed (its answer lost, or still in flight), so the
    // delete goes to the backend too.
    const QVariant status = c.scalar(("SELECT _sync_status FROM " + table + " WHERE id = ? LIMIT 1").toUtf8(), {id});
    if (status.toString() == QLatin1String("pending_create")) {
        c.run(("DELETE FROM " + table + " WHERE id = ?").toUtf8(), {id});
        queue().removeRecord(table, id);
        return;
    }
    c.run(("UPDATE " + table + " SET _sync_status = ?, _local_updated_at = ? WHERE id = ?").toUtf8(),
          {QStringLiteral("pending_delete"), utcNowText(), id});
    queue().enqueue(SyncOperation::remove, id, table);
}

QCoro::Task<bool> OfflineRepository::deleteLocal(QString table, QString id)
{
    co_return storeChange("deleteLocal", table, [&](SqliteConnection& c) {
        SqliteTransaction tx(c);
        writeDelete(c, table, id);
        follow(c, {{table, id}});
        tx.commit();
    });
}

QCoro::Task<bool> OfflineRepository::withdrawDelete(QString table, QString id)
{
    bool withdrawn = false;
    try {
        SqliteConnection& c = db();
        checkColumns(c, table, {kStatus});
        SqliteTransaction tx(c);
        // The row's status comes back with the change the delete had taken the place of.
        withdrawn = SyncQueue::withdrawDeleteOn(c, table, id);
        if (withdrawn)
            follow(c, {{table, id}});
        tx.commit();
    } catch (const std::exception& e) {
        fallback("withdrawDelete", table, e);
        co_return false;
    }
    co_return withdrawn;
}

QCoro::Task<bool> OfflineRepository::queueRemoteOnly(QString table, QString id, SyncOperation operation, QVariantMap data)
{
    co_return storeChange("queueRemoteOnly", table, [&](SqliteConnection&) { queue().enqueue(operation, id, table, withoutNested(data)); });
}

QCoro::Task<QList<LocalRow>> OfflineRepository::getAll(QString table, QString businessId, QString orderBy, bool ascending)
{
    try {
        SqliteConnection& c = *co_await opened();
        const QByteArray sql = localRowsSql(c, {table, businessId, orderBy, ascending});
        co_return c.rows(sql, {businessId}, TableSpecs::of(table).flagColumns);
    } catch (const std::exception& e) {
        fallback("getAll", table, e);
        co_return {};
    }
}

QCoro::Task<std::optional<QVariantMap>> OfflineRepository::getById(QString table, QString id)
{
    try {
        SqliteConnection& c = *co_await opened();
        checkColumns(c, table, {QStringLiteral("id")});
        auto rows = c.query(("SELECT * FROM " + table + " WHERE id = ? LIMIT 1").toUtf8(), {id}, TableSpecs::of(table).flagColumns);
        if (rows.isEmpty())
            co_return std::nullopt;
        co_return rows.first();
    } catch (const std::exception& e) {
        fallback("getById", table, e);
        co_return std::nullopt;
    }
}

QCoro::Task<> OfflineRepository::bulkUpsertFromRemote(QString table, QList<QVariantMap> rows, QString businessId, bool cleanDeleted)
{
    try {
        // An unknown table still gets its name: the merge then refuses it with a clear reason.
        TableSpec spec = TableSpecs::of(table);
        spec.name = table;
        QJsonArray objects;
        for (const QVariantMap& r : rows)
            objects.append(QJsonObject::fromVariantMap(r));
        const RemoteRows remote = remoteRowsFor(m_context, spec, objects, businessId, cleanDeleted);
        const MergeOutcome merged = mergeRemoteRows(db(), remote);
        announcePulled(m_context, merged);
    } catch (const std::exception& e) {
        fallback("bulkUpsertFromRemote", table, e);
    }
    co_return;
}

} // namespace tv
