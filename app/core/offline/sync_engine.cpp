#include "sync_engine.h"
#include "sync_engine_runs.h"

#include "connectivity_service.h"
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/services/business_service.h"
#include "core/sync/pull_points.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "offline_database.h"
#include "remote_merge.h"
#include "sqlite_connection.h"
#include "sync_payload.h"
#include "sync_queue.h"
#include "table_description.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QTimer>

namespace tv {

using namespace std::chrono_literals;
namespace sp = sync_payload;

SyncEngine::Outcome SyncEngine::Outcome::failure(const BackendError& e)
{
    const QString text = e.text();
    // No answer, a gateway that could not reach the service, a backend whose database is down or
    // a 401 (it outlived the client's renewal: the session is gone) decide nothing about the
    // change: it waits for the next pass, or the next session, without counting an attempt.
    // A counter the owner paused is told "device_paused": its changes wait for the resume.
    const bool down = e.isNetwork || e.httpStatus == 401 || e.code == QLatin1String("device_paused") || e.httpStatus == 502 || e.httpStatus == 503 || e.httpStatus == 504
        || e.code.startsWith(QLatin1String("08")) || e.code.startsWith(QLatin1String("57P")) || ConnectivityService::meansOffline(text);
    return {false, down, text, e.httpStatus};
}

SqliteConnection& SyncEngine::db()
{
    return database().connection();
}

OfflineDatabase& SyncEngine::database()
{
    return m_context.service<OfflineDatabase>();
}

SyncQueue& SyncEngine::queue()
{
    return m_context.service<SyncQueue>();
}

BackendClient& SyncEngine::backend()
{
    return m_context.service<BackendClient>();
}

ConnectivityService& SyncEngine::connectivity()
{
    return m_context.service<ConnectivityService>();
}

SyncEngine& SyncEngine::instance()
{
    return AppContext::current().service<SyncEngine>();
}

SyncEngine::SyncEngine(AppContext& context) : m_context(context)
{
    // Followed from the start: a restart learns of an ended session while the session is read,
    // before the engine is started.
    connect(&backend().auth(), &BackendAuth::endedByServerChanged, this, [this](bool ended) {
        if (ended) {
            notice(QStringLiteral("SyncEngine notice: "), QStringLiteral("the server ended this PC's session; changes wait for the next sign-in"));
            setStatus(SyncStatus::error);
        }
        emit sessionEndedChanged(ended);
    });
}
SyncEngine::~SyncEngine()
{
    if (m_timer)
        m_timer->stop();
    // The realtime client outlives the engine; the channel's listeners point here.
    if (m_rowsChannel)
        if (auto* client = qobject_cast<RealtimeClient*>(m_rowsChannel->parent()))
            client->removeChannel(m_rowsChannel->name());
}

bool SyncEngine::canPush()
{
    return backend().isConfigured() && connectivity().isOnline() && backend().auth().isSignedIn();
}

bool SyncEngine::sessionEnded() const
{
    return m_context.service<BackendClient>().auth().endedByServer();
}

void SyncEngine::initialize()
{
    try {
        queue().recoverInterrupted();
    } catch (const std::exception& e) {
        notice(QStringLiteral("SyncEngine start notice: "), QString::fromUtf8(e.what()));
    }
    connectivity().setOnReconnected([this] {
        debugLine(QStringLiteral("📶 Reconnected to internet — triggering automatic sync!"));
        startDetached(syncAll(true));
    });
    Clock::instance().schedule(3s, this, [this] {
        if (canPush())
            startDetached(syncAll());
    });
    if (!m_timer) {
        BackendAuth& auth = backend().auth();
        connect(&auth, &BackendAuth::authStateChanged, this, [this](AuthChange change) {
            if (change == AuthChange::SignedIn)
                onSessionStarted();
            // A renewed token may follow refusals under the old one: what waited goes now, and
            // a pull runs if the last one is old enough.
            else if (change == AuthChange::Refreshed)
                QTimer::singleShot(0, this, [this] { startDetached(syncAll()); });
        });
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] {
            if (!canPush() || m_isSyncing)
                return;
            try {
                if (const int n = queue().getPendingCount(); n > 0) {
                    debugLine(QStringLiteral("🔄 Periodic auto-sync: pushing %1 pending records...").arg(n));
                    startDetached(pushPendingChanges());
                }
            } catch (const std::exception& e) {
                notice(QStringLiteral("SyncEngine push notice: "), QString::fromUtf8(e.what()));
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
        return m_context.service<SyncQueue>().unsyncedCount();
    } catch (const std::exception&) {
        return 0;
    }
}

void SyncEngine::publishCount()
{
    emit unsyncedCountChanged(unsyncedCount());
}

QCoro::Task<> SyncEngine::syncAll(bool forcePull)
{
    try {
        co_await syncAllSteps(forcePull);
    } catch (const Gone&) {
    }
}

void SyncEngine::onSessionStarted()
{
    // Whatever was pulled under the session before may not be what this one reads.
    m_lastPullAt.clear();
    // Queued, so that the sign-in that emitted this finishes storing the session first.
    QTimer::singleShot(0, this, [this] { startDetached(syncAll(true)); });
}

QCoro::Task<> SyncEngine::syncAllSteps(bool forcePull)
{
    const QPointer<SyncEngine> self(this);
    if (!canPush())
        co_return;
    if (m_isSyncing) {
        m_syncAgain = m_syncAgain || forcePull;
        co_return;
    }
    m_isSyncing = true;
    setStatus(SyncStatus::syncing);
    bool failed = false;
    try {
        co_await pushPendingChanges();
        ensureAlive(self);
        const QString business = co_await m_context.service<BusinessService>().getActiveBusinessId();
        ensureAlive(self);
        if (!business.isEmpty()) {
            co_await pullRemoteChanges(business, forcePull);
            ensureAlive(self);
            watchBusiness(business);
        }
    } catch (const std::exception& e) {
        ensureAlive(self);
        notice(QStringLiteral("SyncEngine error: "), QString::fromUtf8(e.what()));
        failed = true;
    }
    setStatus(failed ? SyncStatus::error : SyncStatus::success);
    const auto pause = failed ? 2s : 1s;
    co_await Clock::instance().sleep(pause);
    ensureAlive(self);
    setStatus(sessionEnded() ? SyncStatus::error : SyncStatus::idle);
    m_isSyncing = false;
    if (std::exchange(m_syncAgain, false))
        startDetached(syncAll(true));
}

QCoro::Task<> SyncEngine::pushPendingChanges()
{
    try {
        co_await pushInTurn();
    } catch (const Gone&) {
    }
}

QCoro::Task<> SyncEngine::pushInTurn()
{
    const QPointer<SyncEngine> self(this);
    // Nothing to reach: the queue is not even read (it grows for as long as the shop works offline).
    if (!canPush())
        co_return;
    // One pass at a time: a request during a pass asks for one more pass after it, so no older
    // pass can send a payload after a newer one.
    if (m_pushing) {
        m_pushAgain = true;
        co_await untilIdle();
        ensureAlive(self);
        co_return;
    }
    m_pushing = true;
    m_pushAgain = true;
    co_await drain();
    ensureAlive(self);
}

QCoro::Task<> SyncEngine::drain()
{
    const QPointer<SyncEngine> self(this);
    while (m_pushAgain && canPush()) {
        m_pushAgain = false;
        try {
            co_await pushPass();
            ensureAlive(self);
        } catch (const std::exception& e) {
            ensureAlive(self);
            notice(QStringLiteral("SyncEngine push notice: "), QString::fromUtf8(e.what()));
        }
    }
    m_pushAgain = false;
    m_pushing = false;
    publishCount();
    if (const std::shared_ptr<detail::Settled> idle = std::exchange(m_idle, nullptr))
        idle->settle();
    emit pushIdle();
}

QCoro::Task<> SyncEngine::untilIdle()
{
    if (!m_idle)
        m_idle = std::make_shared<detail::Settled>();
    const std::shared_ptr<detail::Settled> idle = m_idle;
    co_await qCoro(idle.get(), &detail::Settled::settled);
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::pushNow(QString table, QString recordId)
{
    try {
        Outcome out = co_await pushRecord(std::move(table), std::move(recordId));
        co_return out;
    } catch (const Gone&) {
        co_return Outcome{false, true, QStringLiteral("The application closed")};
    }
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::pushRecord(QString table, QString recordId)
{
    const QPointer<SyncEngine> self(this);
    if (!canPush())
        co_return Outcome{false, true, QStringLiteral("No connection to the server")};
    while (m_pushing) {
        co_await untilIdle();
        ensureAlive(self);
    }
    m_pushing = true;
    Outcome out = Outcome::success();
    // Claimed and not yet settled: a failure on the way puts it back to waiting, since no one
    // else sends a claimed change until the next start.
    std::optional<SyncQueueItem> unsettled;
    try {
        const QString key = table + QLatin1Char('/') + recordId;
        const auto waiting = queue().waitingOf(table, recordId);
        if (!waiting && m_refused.contains(key))
            out = m_refused.take(key);
        if (waiting && waitsToPush(*waiting)) {
            out = Outcome{false, true, QStringLiteral("The record waits for its file to upload")};
        } else if (waiting) {
            m_refused.remove(key);
            if (const auto fresh = claim(*waiting->id)) {
                unsettled = fresh;
                out = co_await execute(*fresh);
                ensureAlive(self);
                if (out.ok)
                    finish(*fresh);
                else
                    settleFailure(*fresh, out);
                unsettled.reset();
                // This caller hears the answer itself.
                m_refused.remove(key);
            }
        }
    } catch (const std::exception& e) {
        ensureAlive(self);
        notice(QStringLiteral("SyncEngine push notice: "), QString::fromUtf8(e.what()));
        out = Outcome::refused(QString::fromUtf8(e.what()));
        if (unsettled) {
            try {
                forgetEcho(*unsettled);
                queue().markPending(*unsettled->id);
            } catch (const std::exception& again) {
                notice(QStringLiteral("SyncEngine push notice: "), QString::fromUtf8(again.what()));
            }
        }
    }
    // Passes asked for meanwhile run now, as they would after any pass.
    co_await drain();
    ensureAlive(self);
    co_return out;
}

bool SyncEngine::dueForRetry(const SyncQueueItem& item) const
{
    if (item.retryCount == 0)
        return true;
    const QDateTime last = m_lastAttempt.value(*item.id);
    if (!last.isValid())
        return true;
    // Waits grow 1, 2, 4 … 60 s; past the cap a change is still never given up, only tried every
    // few minutes. A change not yet due is skipped, so it holds back no other change.
    const qint64 wait = item.retryCount > kRetryCap ? qint64(kSlowRetryMinutes) * 60 : std::min<qint64>(qint64(1) << std::min(item.retryCount - 1, 6), 60);
    return last.secsTo(Clock::instance().now()) >= wait;
}

bool SyncEngine::waitsToPush(const SyncQueueItem& item)
{
    return waitsToPushOn(m_context, db(), item);
}

bool SyncEngine::waitsToPushOn(AppContext& context, SqliteConnection& c, const SyncQueueItem& item)
{
    if (item.operation == SyncOperation::remove)
        return false;
    const auto& waits = TableSpecs::of(item.tableName).waitsToPush;
    if (!waits)
        return false;
    try {
        return waits(context, c, item.recordId);
    } catch (const std::exception& e) {
        // Held, not sent: a row that cannot be read now may still hold a file only this PC has.
        notice(QStringLiteral("SyncEngine push notice: "), QString::fromUtf8(e.what()));
        return true;
    }
}

std::optional<SyncQueueItem> SyncEngine::claim(qint64 id)
{
    auto& c = db();
    SqliteSavepoint tx(c);
    auto item = queue().claim(id);
    if (item && item->operation == SyncOperation::insert) {
        // From here on the backend may hold the record, even if no answer ever arrives: a later
        // delete must be sent rather than dropped.
        try {
            item->sentBefore = SyncQueue::insertWasSent(c, item->tableName, item->recordId);
            c.run(("UPDATE " + item->tableName + " SET _sync_status = 'pending_update' WHERE id = ? AND _sync_status = 'pending_create'").toUtf8(),
                  {item->recordId});
        } catch (const SqliteError&) {
        }
    }
    tx.release();
    // Expected from the moment it is sent: the server's notice of the write can arrive before
    // its answer does.
    if (item)
        expectEcho(*item);
    return item;
}

void SyncEngine::finish(const SyncQueueItem& item)
{
    auto& c = db();
    auto& waiting = queue();
    m_sentLog->note(item.tableName, {item.recordId});
    waiting.markCompleted(*item.id);
    m_lastAttempt.remove(*item.id);
    try {
        if (item.operation == SyncOperation::remove) {
            c.run(("DELETE FROM " + item.tableName + " WHERE id = ? AND _sync_status = 'pending_delete'").toUtf8(), {item.recordId});
            rememberDeletedHere(c, item.tableName, item.recordId);
        }
        // A newer change of the record still waits: the local row stays pending.
        else if (!waiting.hasChanges(item.tableName, item.recordId))
            c.run(("UPDATE " + item.tableName + " SET _sync_status = 'synced' WHERE id = ?").toUtf8(), {item.recordId});
    } catch (const SqliteError&) {
    }
    debugLine(QStringLiteral("✅ Synced: %1 %2/%3").arg(toText(item.operation), item.tableName, item.recordId));
}

void SyncEngine::fail(const SyncQueueItem& item, const QString& error)
{
    debugLine(QStringLiteral("❌ Sync failed for %1/%2: %3").arg(item.tableName, item.recordId, error));
    queue().markFailed(*item.id, error);
    m_lastAttempt.insert(*item.id, Clock::instance().now());
}

void SyncEngine::settleFailure(const SyncQueueItem& item, const Outcome& out)
{
    forgetEcho(item);
    if (out.unreachable)
        queue().markPending(*item.id);
    else if (out.forbidden() && !parentWaits(item))
        dropRefused(item, out.error);
    else if (out.deletedOnServer())
        dropDeleted(item);
    else
        fail(item, out.error);
}

bool SyncEngine::parentWaits(const SyncQueueItem& item)
{
    const TableSpec& spec = TableSpecs::of(item.tableName);
    if (spec.parentTable.isEmpty())
        return false;
    QString parent = item.payload.value_or(QJsonObject()).value(spec.parentColumn).toString();
    try {
        if (parent.isEmpty())
            parent = db().scalar(("SELECT " + spec.parentColumn + " FROM " + item.tableName + " WHERE id = ?").toUtf8(), {item.recordId}).toString();
    } catch (const SqliteError&) {
    }
    return !parent.isEmpty() && queue().hasChanges(spec.parentTable, parent);
}

void SyncEngine::dropDeleted(const SyncQueueItem& item)
{
    notice(QStringLiteral("SyncEngine deleted elsewhere notice: "),
           QStringLiteral("%1 %2/%3 was deleted on another counter; the change made here was dropped").arg(toText(item.operation), item.tableName,
                                                                                                           item.recordId));
    m_lastAttempt.remove(*item.id);
    QString business;
    try {
        auto& c = db();
        SqliteSavepoint tx(c);
        queue().markCompleted(*item.id);
        queue().removeRecord(item.tableName, item.recordId);
        // A bill's lines carry no business of their own: only a table that has one is announced.
        if (c.columns(item.tableName).contains(QStringLiteral("business_id")))
            business = c.scalar(("SELECT business_id FROM " + item.tableName + " WHERE id = ?").toUtf8(), {item.recordId}).toString();
        c.run(("DELETE FROM " + item.tableName + " WHERE id = ?").toUtf8(), {item.recordId});
        rememberDeletedHere(c, item.tableName, item.recordId);
        pull_points::forgetAll(c);
        tx.release();
    } catch (const SqliteError& e) {
        notice(QStringLiteral("SyncEngine deleted elsewhere notice: "), QString::fromUtf8(e.what()));
    }
    if (!business.isEmpty())
        emit rowsPulled(business, {item.tableName});
    emit deletedElsewhere(item.tableName, item.recordId);
}

void SyncEngine::dropRefused(const SyncQueueItem& item, const QString& error)
{
    // Tried again it would be refused again, every pass, for as long as the PC runs.
    notice(QStringLiteral("SyncEngine refused change notice: "),
           QStringLiteral("%1 %2/%3 was refused for good and left the queue: %4").arg(toText(item.operation), item.tableName, item.recordId, error));
    queue().markCompleted(*item.id);
    m_lastAttempt.remove(*item.id);
    Outcome refused{false, false, error, 403};
    m_refused.insert(item.tableName + QLatin1Char('/') + item.recordId, refused);
    try {
        // The row counts as the server's again, so the next pull puts the server's back.
        if (!queue().hasChanges(item.tableName, item.recordId))
            db().run(("UPDATE " + item.tableName + " SET _sync_status = 'synced' WHERE id = ?").toUtf8(), {item.recordId});
        pull_points::forgetAll(db());
    } catch (const SqliteError&) {
    }
    emit changeRefused(item.tableName, item.recordId, error);
}

QCoro::Task<> SyncEngine::pushPass()
{
    try {
        co_await pushRuns();
    } catch (const Gone&) {
        throw;
    } catch (...) {
        settleAnswered();
        throw;
    }
    settleAnswered();
}

void SyncEngine::settleAnswered()
{
    try {
        for (const QList<SyncQueueItem>& done : std::as_const(m_answered))
            finishRun(done);
    } catch (const std::exception& e) {
        // Still marked as being sent: the next pass puts them back to waiting, and they go again
        // as changes the backend may hold.
        notice(QStringLiteral("SyncEngine push notice: "), QString::fromUtf8(e.what()));
    }
    m_answered.clear();
}

namespace {
// Whether a run may go while the one before it is still on its way: rows of the same table and
// the same kind of change, none of them a record of the other (the cutter sees to that), so the
// two give the same rows in whichever order the backend takes them; a delete notes its time as
// it is answered, and goes alone.
bool goesAlongside(const SyncQueueItem& next, const SyncQueueItem& onItsWay)
{
    return next.operation != SyncOperation::remove && next.operation == onItsWay.operation && next.tableName == onItsWay.tableName;
}
} // namespace

QCoro::Task<> SyncEngine::pushRuns()
{
    const QPointer<SyncEngine> self(this);
    // Nothing is on its way when a pass starts: a change still claimed is one whose settling the
    // database refused (held by a long write of another connection). It waits again, or no one
    // would send it before the next start.
    queue().recoverInterrupted();
    const QList<SyncQueueItem> items = queue().waiting();
    if (items.isEmpty())
        co_return;
    debugLine(QStringLiteral("Pushing %1 pending records...").arg(items.size()));
    RunCutter runs(items, this);
    std::optional<PreparedRun> next = co_await nextRun(runs, {});
    ensureAlive(self);
    // A run on its way: its request, the records it carries and its first change.
    struct Flight {
        QCoro::Task<bool> pushing;
        QSet<QString> records;
        SyncQueueItem first;
    };
    // The run sent before the latest one, both on their way: a run of the same kind as the one on
    // its way leaves as soon as it is shaped, not after that one's answer, so the backend does
    // not wait for this counter between them.
    std::optional<Flight> older;
    // Waits for a run on its way, whatever it ends with, on the paths that end the pass anyway.
    const auto settle = [](std::optional<Flight>& flight) -> QCoro::Task<> {
        if (!flight)
            co_return;
        try {
            co_await flight->pushing;
        } catch (const std::exception&) {
        }
        flight.reset();
    };
    // The answer of a run on its way; false when the backend was not reached (the pass ends:
    // what is still on its way settles and the run shaped meanwhile waits again). A throw does
    // the same, then goes on.
    const auto answerOf = [&](std::optional<Flight>& flight, std::optional<Flight>& stillOnItsWay) -> QCoro::Task<bool> {
        bool reached = false;
        std::exception_ptr failed;
        try {
            reached = co_await flight->pushing;
        } catch (const std::exception&) {
            failed = std::current_exception();
        }
        flight.reset();
        if (failed) {
            QCoro::Task<> settling = settle(stillOnItsWay);
            co_await settling;
            if (next)
                releaseAfterFailure(*next);
            std::rethrow_exception(failed);
        }
        ensureAlive(self);
        if (!reached) {
            QCoro::Task<> settling = settle(stillOnItsWay);
            co_await settling;
            if (next)
                releaseRun(*next);
            debugLine(QStringLiteral("Backend unreachable during push, stopping..."));
            // Until it answers again the counter shows it is offline, and keeps what it sells here.
            connectivity().recheck();
            co_return false;
        }
        emit changesDelivered();
        co_return true;
    };
    while (next) {
        if (!canPush()) {
            QCoro::Task<> settling = settle(older);
            co_await settling;
            releaseRun(*next);
            debugLine(QStringLiteral("Lost connectivity during push, stopping..."));
            co_return;
        }
        const QSet<QString> records = next->records;
        const SyncQueueItem first = next->claimed.first();
        std::optional<Flight> latest = Flight{pushRun(std::move(*next)), records, first};
        next.reset();
        QSet<QString> sending = latest->records;
        if (older)
            sending.unite(older->records);
        // The next run is claimed and shaped on the database worker while the requests are on
        // their way; a record they carry waits for their answers. A run that cannot be claimed or
        // shaped ends the pass, but only once the runs on their way have settled: abandoned, their
        // changes would stay claimed, and unsent, until the next start.
        std::exception_ptr cutFailed;
        try {
            QCoro::Task<std::optional<PreparedRun>> cutting = nextRun(runs, sending);
            next = co_await cutting;
        } catch (const std::exception& e) {
            notice(QStringLiteral("SyncEngine push notice: "), QString::fromUtf8(e.what()));
            cutFailed = std::current_exception();
            next.reset();
        }
        ensureAlive(self);
        if (cutFailed) {
            QCoro::Task<> settlingOlder = settle(older);
            co_await settlingOlder;
            QCoro::Task<> settlingLatest = settle(latest);
            co_await settlingLatest;
            std::rethrow_exception(cutFailed);
        }
        // The older run is settled first, whichever answer came first.
        if (older) {
            QCoro::Task<bool> answer = answerOf(older, latest);
            if (!co_await answer)
                co_return;
        }
        if (next && goesAlongside(next->claimed.first(), latest->first)) {
            older = std::move(latest);
            continue;
        }
        QCoro::Task<bool> answer = answerOf(latest, older);
        if (!co_await answer)
            co_return;
        if (!next) {
            QCoro::Task<std::optional<PreparedRun>> cutting = nextRun(runs, {});
            next = co_await cutting;
            ensureAlive(self);
        }
    }
}

SyncEngine::RowWrite SyncEngine::firstWrite(const SyncQueueItem& item, bool upsertTable)
{
    if (item.sentBefore)
        return RowWrite::insertMissing;
    return upsertTable ? RowWrite::upsert : RowWrite::insert;
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::writeWithSchemaFallback(QString table, QJsonArray rows, RowWrite how)
{
    RowsRequest send = [this, table, how](QJsonArray rows) -> QCoro::Task<std::optional<BackendError>> {
        BackendQuery q = backend().from(table);
        if (how == RowWrite::upsert)
            q.upsert(rows, QStringLiteral("id"), false);
        else if (how == RowWrite::insertMissing)
            q.insertMissing(rows, QStringLiteral("id"), false);
        else
            q.insert(rows, false);
        const auto r = co_await q.execute();
        co_return r.error;
    };
    Outcome out = co_await sendWithoutMissingColumns(std::move(table), std::move(rows), std::move(send));
    co_return out;
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::sendWithoutMissingColumns(QString table, QJsonArray rows, RowsRequest send)
{
    const QPointer<SyncEngine> self(this);
    for (int attempt = 0; attempt < kSchemaAttempts; ++attempt) {
        QCoro::Task<std::optional<BackendError>> sending = send(rows);
        const std::optional<BackendError> error = co_await sending;
        ensureAlive(self);
        if (!error)
            co_return Outcome::success();
        const Outcome failed = Outcome::failure(*error);
        const QString column = sp::dropMissingColumn(rows, failed.error);
        if (column.isEmpty())
            co_return failed;
        // Older backends lack some columns: the value is dropped and the rows sent without it.
        debugLine(QStringLiteral("Stripping un-migrated remote column %1.%2 and retrying").arg(table, column));
    }
    co_return Outcome::refused(QStringLiteral("too many missing columns"));
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::updateRow(QString table, QString id, QJsonObject values)
{
    const QPointer<SyncEngine> self(this);
    auto& client = backend();
    for (int attempt = 0; attempt < kSchemaAttempts; ++attempt) {
        // Every changed column is one the backend does not have: nothing it can hold is left to send.
        if (values.isEmpty())
            co_return Outcome::success();
        BackendQuery q = client.from(table);
        q.update(values, true).eq(QStringLiteral("id"), id);
        const auto r = co_await q.execute();
        ensureAlive(self);
        if (r.ok()) {
            if (!r.value->isEmpty())
                co_return Outcome::success();
            // No backend row to update (it was never pushed, or removed there): send the whole
            // local row instead.
            QList<QVariantMap> local;
            try {
                local = db().query(("SELECT * FROM " + table + " WHERE id = ?").toUtf8(), {id});
            } catch (const SqliteError&) {
                // A table kept only on the backend: there is no whole row to send instead.
                co_return Outcome::refused(QStringLiteral("no row with this id on the server"));
            }
            if (local.isEmpty())
                co_return Outcome::success();
            QJsonArray whole;
            whole.append(sp::cleanForInsert(table, QJsonObject::fromVariantMap(local.first())));
            const Outcome upserted = co_await writeWithSchemaFallback(table, whole, RowWrite::upsert);
            ensureAlive(self);
            co_return upserted;
        }
        const Outcome failed = Outcome::failure(*r.error);
        const QString column = sp::missingColumn(failed.error);
        if (column.isEmpty() || !values.contains(column))
            co_return failed;
        debugLine(QStringLiteral("Stripping un-migrated remote column %1.%2 and retrying").arg(table, column));
        values.remove(column);
    }
    co_return Outcome::refused(QStringLiteral("too many missing columns"));
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::execute(SyncQueueItem item)
{
    const QPointer<SyncEngine> self(this);
    // A claimed change always settles: whatever goes wrong while sending it counts as a refusal.
    try {
        Outcome out = co_await send(std::move(item));
        ensureAlive(self);
        co_return out;
    } catch (const std::exception& e) {
        co_return Outcome::refused(QString::fromUtf8(e.what()));
    }
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::send(SyncQueueItem item)
{
    const QPointer<SyncEngine> self(this);
    const QString& table = item.tableName;
    const TableSpec& spec = TableSpecs::of(table);
    Outcome out;
    QJsonObject cleaned;
    switch (item.operation) {
    case SyncOperation::insert: {
        if (!item.payload)
            co_return Outcome::refused(QStringLiteral("Insert payload is null"));
        cleaned = sp::cleanForInsert(table, *item.payload);
        QJsonArray rows;
        rows.append(cleaned);
        const bool upsert = spec.push == PushKind::upsert;
        const RowWrite how = firstWrite(item, upsert);
        out = co_await writeWithSchemaFallback(table, rows, how);
        ensureAlive(self);
        // The row is there already: an earlier push whose answer was lost, or another counter's
        // row of the same name. It stays as it is there, edits of other counters made since
        // included; this counter's own later edits wait as updates of their own.
        if (!out.ok && !out.unreachable && how == RowWrite::insert && sp::isDuplicate(out.error)) {
            out = co_await writeWithSchemaFallback(table, rows, RowWrite::insertMissing);
            ensureAlive(self);
        }
        break;
    }
    case SyncOperation::update:
        if (!item.payload)
            co_return Outcome::refused(QStringLiteral("Update payload is null"));
        cleaned = sp::cleanForUpdate(table, *item.payload);
        out = Outcome::success();
        if (!cleaned.isEmpty()) {
            out = co_await updateRow(table, item.recordId, cleaned);
            ensureAlive(self);
        }
        break;
    case SyncOperation::remove: {
        BackendQuery q = backend().from(table);
        q.remove().eq(QStringLiteral("id"), item.recordId);
        const auto r = co_await q.execute();
        ensureAlive(self);
        out = r.ok() ? Outcome::success() : Outcome::failure(*r.error);
        break;
    }
    }
    if (spec.afterPush) {
        co_await spec.afterPush(m_context, item, cleaned);
        ensureAlive(self);
    }
    co_return out;
}

} // namespace tv

#include "moc_sync_engine.cpp"
