#include "sync_engine.h"

#include "connectivity_service.h"
#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/services/business_service.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "offline_database.h"
#include "sqlite_connection.h"
#include "sync_payload.h"
#include "sync_queue.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>

namespace tv {

using namespace std::chrono_literals;
namespace sp = sync_payload;

namespace {
constexpr int kSchemaAttempts = 30;

bool online()
{
    return ConnectivityService::instance().isOnline() && BackendClient::instance().isConfigured();
}

// The queue row as it stands now; another pass or a newer change may have moved on.
std::optional<SyncQueueItem> reread(qint64 id)
{
    const auto rows = OfflineDatabase::instance().connection().query("SELECT * FROM _sync_queue WHERE id = ?", {id});
    if (rows.isEmpty())
        return std::nullopt;
    SyncQueueItem item = SyncQueueItem::fromMap(rows.first());
    if (item.status != QLatin1String("pending") && item.status != QLatin1String("failed"))
        return std::nullopt;
    return item;
}
} // namespace

bool SyncEngine::Outcome::unreachable() const
{
    return !ok && ConnectivityService::meansOffline(error);
}

SqliteConnection& SyncEngine::db()
{
    return OfflineDatabase::instance().connection();
}

SyncEngine& SyncEngine::instance()
{
    return AppContext::current().service<SyncEngine>();
}

SyncEngine::SyncEngine() = default;
SyncEngine::~SyncEngine()
{
    if (m_timer)
        m_timer->stop();
}

void SyncEngine::initialize()
{
    // Rows a crash left "processing" were never confirmed: they wait again, unless a newer
    // change of the same record already does.
    try {
        auto& c = db();
        c.run("DELETE FROM _sync_queue WHERE status = 'processing' AND EXISTS (SELECT 1 FROM _sync_queue q WHERE q.table_name = "
              "_sync_queue.table_name AND q.record_id = _sync_queue.record_id AND q.operation = _sync_queue.operation AND q.status = 'pending')");
        c.run("UPDATE _sync_queue SET status = 'pending' WHERE status = 'processing'");
    } catch (const std::exception& e) {
        notice(QStringLiteral("SyncEngine start notice: "), QString::fromUtf8(e.what()));
    }
    ConnectivityService::instance().setOnReconnected([this] {
        debugLine(QStringLiteral("📶 Reconnected to internet — triggering automatic sync!"));
        startDetached(syncAll(true));
    });
    Clock::instance().schedule(3s, this, [this] {
        if (online())
            startDetached(syncAll());
    });
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (!online() || m_isSyncing)
                return;
            try {
                if (const int n = SyncQueue::instance().getPendingCount(); n > 0) {
                    debugLine(QStringLiteral("🔄 Periodic auto-sync: pushing %1 pending records...").arg(n));
                    startDetached(pushPendingChanges());
                }
            } catch (...) {
            }
        });
    }
    m_timer->start(15000);
}

void SyncEngine::setStatus(SyncStatus s)
{
    m_status = s;
    emit statusChanged(s);
}

int SyncEngine::unsyncedCount() const
{
    try {
        return db().scalar("SELECT COUNT(*) FROM _sync_queue").toInt();
    } catch (...) {
        return 0;
    }
}

void SyncEngine::publishCount()
{
    emit unsyncedCountChanged(unsyncedCount());
}

QCoro::Task<> SyncEngine::syncAll(bool forcePull)
{
    if (m_isSyncing || !online())
        co_return;
    m_isSyncing = true;
    setStatus(SyncStatus::syncing);
    bool failed = false;
    try {
        co_await pushPendingChanges();
        const QString business = co_await BusinessService::instance().getActiveBusinessId();
        if (!business.isEmpty())
            co_await pullRemoteChanges(business, forcePull);
    } catch (const std::exception& e) {
        notice(QStringLiteral("SyncEngine error: "), QString::fromUtf8(e.what()));
        failed = true;
    }
    setStatus(failed ? SyncStatus::error : SyncStatus::success);
    const auto pause = failed ? 2s : 1s;
    co_await Clock::instance().sleep(pause);
    setStatus(SyncStatus::idle);
    m_isSyncing = false;
}

QCoro::Task<> SyncEngine::pushPendingChanges()
{
    // One pass at a time: a request during a pass asks for one more pass after it, so no older
    // pass can send a payload after a newer one.
    if (m_pushing) {
        m_pushAgain = true;
        co_await qCoro(this, &SyncEngine::pushIdle);
        co_return;
    }
    m_pushing = true;
    do {
        m_pushAgain = false;
        try {
            co_await pushPass();
        } catch (const std::exception& e) {
            notice(QStringLiteral("SyncEngine push notice: "), QString::fromUtf8(e.what()));
        }
    } while (m_pushAgain && online());
    m_pushing = false;
    publishCount();
    emit pushIdle();
}

bool SyncEngine::dueForRetry(const SyncQueueItem& item) const
{
    if (item.retryCount <= kRetryCap)
        return true;
    // Past the cap a change is still never given up: it is tried again every few minutes.
    const QDateTime last = m_lastAttempt.value(*item.id);
    return !last.isValid() || last.secsTo(Clock::instance().now()) >= kSlowRetryMinutes * 60;
}

void SyncEngine::finish(const SyncQueueItem& item)
{
    auto& c = db();
    SyncQueue::instance().markCompleted(*item.id);
    m_lastAttempt.remove(*item.id);
    // A newer change of the record still waits: the local row stays pending.
    const bool newer = c.scalar("SELECT COUNT(*) FROM _sync_queue WHERE table_name = ? AND record_id = ?", {item.tableName, item.recordId}).toInt() > 0;
    try {
        if (item.operation == QLatin1String("delete"))
            c.run(("DELETE FROM " + item.tableName + " WHERE id = ? AND _sync_status = 'pending_delete'").toUtf8(), {item.recordId});
        else if (!newer)
            c.run(("UPDATE " + item.tableName + " SET _sync_status = 'synced' WHERE id = ?").toUtf8(), {item.recordId});
    } catch (const SqliteError&) {
    }
    debugLine(QStringLiteral("✅ Synced: %1 %2/%3").arg(item.operation, item.tableName, item.recordId));
}

QCoro::Task<> SyncEngine::fail(const SyncQueueItem& item, const QString& error)
{
    debugLine(QStringLiteral("❌ Sync failed for %1/%2: %3").arg(item.tableName, item.recordId, error));
    SyncQueue::instance().markFailed(*item.id, error);
    m_lastAttempt.insert(*item.id, Clock::instance().now());
    const std::chrono::seconds wait(std::min(1 << std::min(item.retryCount, 6), 60));
    co_await Clock::instance().sleep(wait);
}

QCoro::Task<> SyncEngine::pushPass()
{
    const QList<SyncQueueItem> items = SyncQueue::instance().getPending();
    if (items.isEmpty())
        co_return;
    debugLine(QStringLiteral("Pushing %1 pending records...").arg(items.size()));
    for (int i = 0; i < items.size();) {
        if (!online()) {
            debugLine(QStringLiteral("Lost connectivity during push, stopping..."));
            co_return;
        }
        // A run of inserts into one upsert table goes in one request.
        const SyncQueueItem& first = items[i];
        if (first.operation == QLatin1String("insert") && sp::upsertTables().contains(first.tableName)) {
            QList<SyncQueueItem> run;
            int j = i;
            while (j < items.size() && items[j].operation == QLatin1String("insert") && items[j].tableName == first.tableName && run.size() < 2000) {
                if (dueForRetry(items[j]))
                    run.append(items[j]);
                ++j;
            }
            i = j;
            if (!run.isEmpty()) {
                const bool reached = co_await pushInsertRun(run);
                if (!reached) {
                    debugLine(QStringLiteral("Backend unreachable during push, stopping..."));
                    co_return;
                }
            }
            continue;
        }
        ++i;
        if (!dueForRetry(first))
            continue;
        const auto fresh = reread(*first.id);
        if (!fresh)
            continue;
        SyncQueue::instance().markProcessing(*fresh->id);
        const Outcome out = co_await execute(*fresh);
        if (out.ok) {
            finish(*fresh);
        } else if (out.unreachable()) {
            // Cut off: this row and every later one simply wait for the next pass.
            SyncQueue::instance().markPending(*fresh->id);
            debugLine(QStringLiteral("Backend unreachable during push, stopping..."));
            co_return;
        } else {
            co_await fail(*fresh, out.error);
        }
    }
}

QCoro::Task<bool> SyncEngine::pushInsertRun(QList<SyncQueueItem> run)
{
    QList<SyncQueueItem> fresh;
    {
        // The bookkeeping of a run is one local transaction, not one disk sync per row.
        SqliteTransaction tx(db());
        for (const SyncQueueItem& i : run)
            if (auto f = reread(*i.id); f && f->payload) {
                SyncQueue::instance().markProcessing(*f->id);
                fresh.append(*f);
            }
        tx.commit();
    }
    if (fresh.isEmpty())
        co_return true;
    const auto releaseFrom = [&fresh](int from) {
        for (int k = from; k < fresh.size(); ++k)
            if (reread(*fresh[k].id) == std::nullopt)
                SyncQueue::instance().markPending(*fresh[k].id);
    };
    // Rows with the same columns travel together; a missing key would otherwise be sent as null.
    QHash<QString, QList<int>> groups;
    QList<QJsonObject> cleaned;
    for (int k = 0; k < fresh.size(); ++k) {
        cleaned.append(sp::cleanForInsert(fresh[k].tableName, *fresh[k].payload));
        groups[cleaned.last().keys().join(QLatin1Char(','))].append(k);
    }
    for (const QList<int>& members : std::as_const(groups)) {
        QJsonArray rows;
        for (int k : members)
            rows.append(cleaned[k]);
        const Outcome batch = co_await writeWithSchemaFallback(fresh[members.first()].tableName, rows, true);
        if (batch.ok) {
            SqliteTransaction tx(db());
            for (int k : members)
                finish(fresh[k]);
            tx.commit();
            continue;
        }
        if (batch.unreachable()) {
            releaseFrom(0);
            co_return false;
        }
        // One at a time, to find the row the batch fails on.
        for (int k : members) {
            QJsonArray single;
            single.append(cleaned[k]);
            const Outcome one = co_await writeWithSchemaFallback(fresh[k].tableName, single, true);
            if (one.ok) {
                finish(fresh[k]);
            } else if (one.unreachable()) {
                releaseFrom(0);
                co_return false;
            } else {
                co_await fail(fresh[k], one.error);
            }
        }
    }
    co_return true;
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::writeWithSchemaFallback(QString table, QJsonArray rows, bool upsert)
{
    auto& client = BackendClient::instance();
    for (int attempt = 0; attempt < kSchemaAttempts; ++attempt) {
        BackendQuery q = client.from(table);
        if (upsert)
            q.upsert(rows, QStringLiteral("id"), false);
        else
            q.insert(rows, false);
        const auto r = co_await q.execute();
        if (r.ok())
            co_return Outcome{true, {}};
        const QString error = r.errorText();
        const QString column = sp::missingColumn(error);
        bool stripped = false;
        if (!column.isEmpty()) {
            for (int k = 0; k < rows.size(); ++k) {
                QJsonObject o = rows[k].toObject();
                if (o.contains(column)) {
                    o.remove(column);
                    rows[k] = o;
                    stripped = true;
                }
            }
        }
        if (!stripped)
            co_return Outcome{false, error};
        // Older backends lack some columns: the value is dropped and the row sent without it.
        debugLine(QStringLiteral("Stripping un-migrated remote column %1.%2 and retrying").arg(table, column));
    }
    co_return Outcome{false, QStringLiteral("too many missing columns")};
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::updateRow(QString table, QString id, QJsonObject values)
{
    auto& client = BackendClient::instance();
    for (int attempt = 0; attempt < kSchemaAttempts && !values.isEmpty(); ++attempt) {
        BackendQuery q = client.from(table);
        q.update(values, true).eq(QStringLiteral("id"), id);
        const auto r = co_await q.execute();
        if (r.ok()) {
            if (!r.value->isEmpty())
                co_return Outcome{true, {}};
            // No backend row to update (it was never pushed, or removed there): send the whole
            // local row instead.
            const auto local = db().query(("SELECT * FROM " + table + " WHERE id = ?").toUtf8(), {id});
            if (local.isEmpty())
                co_return Outcome{true, {}};
            QJsonArray whole;
            whole.append(sp::cleanForInsert(table, local.first()));
            const Outcome upserted = co_await writeWithSchemaFallback(table, whole, true);
            co_return upserted;
        }
        const QString error = r.errorText();
        const QString column = sp::missingColumn(error);
        if (column.isEmpty() || !values.contains(column))
            co_return Outcome{false, error};
        debugLine(QStringLiteral("Stripping un-migrated remote column %1.%2 and retrying").arg(table, column));
        values.remove(column);
    }
    co_return Outcome{true, {}};
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::execute(SyncQueueItem item)
{
    const QString& table = item.tableName;
    Outcome out;
    QJsonObject cleaned;
    if (item.operation == QLatin1String("insert")) {
        if (!item.payload)
            co_return Outcome{false, QStringLiteral("Insert payload is null")};
        cleaned = sp::cleanForInsert(table, *item.payload);
        QJsonArray rows;
        rows.append(cleaned);
        const bool upsert = sp::upsertTables().contains(table);
        out = co_await writeWithSchemaFallback(table, rows, upsert);
        // The row is there already (an earlier push whose answer was lost): bring it up to date.
        if (!out.ok && sp::isDuplicate(out.error))
            out = co_await writeWithSchemaFallback(table, rows, true);
    } else if (item.operation == QLatin1String("update")) {
        if (!item.payload)
            co_return Outcome{false, QStringLiteral("Update payload is null")};
        cleaned = sp::cleanForUpdate(table, *item.payload);
        out = Outcome{true, {}};
        if (!cleaned.isEmpty())
            out = co_await updateRow(table, item.recordId, cleaned);
    } else if (item.operation == QLatin1String("delete")) {
        BackendQuery q = BackendClient::instance().from(table);
        q.remove().eq(QStringLiteral("id"), item.recordId);
        const auto r = co_await q.execute();
        out = r.ok() ? Outcome{true, {}} : Outcome{false, r.errorText()};
    } else {
        co_return Outcome{false, QStringLiteral("Unknown operation: ") + item.operation};
    }
    if (table == QLatin1String("expense_entries"))
        co_await mirrorExpense(item, cleaned);
    co_return out;
}

// Older screens still read expenses from the "expenses" table; its copy follows each entry.
QCoro::Task<> SyncEngine::mirrorExpense(SyncQueueItem item, QJsonObject cleaned)
{
    auto& client = BackendClient::instance();
    if (item.operation == QLatin1String("insert")) {
        QJsonObject row{{"id", item.recordId},
                        {"business_id", cleaned.value("business_id")},
                        {"amount", cleaned.value("amount")},
                        {"category", cleaned.value("category").isNull() || cleaned.value("category").isUndefined() ? QJsonValue("General") : cleaned.value("category")},
                        {"description", cleaned.value("description").isNull() || cleaned.value("description").isUndefined() ? QJsonValue("") : cleaned.value("description")},
                        {"expense_date", cleaned.value("expense_date")},
                        {"created_at", cleaned.value("created_at")}};
        BackendQuery q = client.from(QStringLiteral("expenses"));
        q.upsert(row, QStringLiteral("id"), false);
        co_await q.execute();
    } else if (item.operation == QLatin1String("update")) {
        QJsonObject change;
        for (const char* k : {"amount", "category", "description", "expense_date"})
            if (cleaned.contains(QLatin1String(k)))
                change.insert(QLatin1String(k), cleaned.value(QLatin1String(k)));
        if (!change.isEmpty()) {
            BackendQuery q = client.from(QStringLiteral("expenses"));
            q.update(change, false).eq(QStringLiteral("id"), item.recordId);
            co_await q.execute();
        }
    } else {
        BackendQuery q = client.from(QStringLiteral("expenses"));
        q.remove().eq(QStringLiteral("id"), item.recordId);
        co_await q.execute();
    }
}

} // namespace tv
