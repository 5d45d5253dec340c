// The pull half of the sync engine: the active business's backend rows into the local tables.
#include "connectivity_service.h"
#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/sync/pull_points.h"
#include "core/utils/clock.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"
#include "core/offline/worker_read.h"
#include "database_worker.h"
#include "offline_database.h"
#include "remote_merge.h"
#include "sync_engine.h"
#include "sync_queue.h"
#include "table_description.h"

#include <QtCore/QJsonObject>

#include <optional>

namespace tv {

namespace {

// When a table's rows were last checked, kept on the worker: the window's connection would wait
// for a merge's write lock. Not kept, the next pull checks again: a request, never a row.
QCoro::Task<> keepCheck(OfflineDatabase& database, QString table, QString businessId, pull_points::Check check)
{
    try {
        QCoro::Task<int> keeping = DatabaseWorker::run(database, [table, businessId, check](SqliteConnection& c) {
            pull_points::rememberCheck(c, table, businessId, check);
            return 0;
        });
        co_await keeping;
    } catch (const std::exception& e) {
        notice(QStringLiteral("Pull check not kept for %1: ").arg(table), QString::fromUtf8(e.what()));
    }
}

// The merge on the worker; none, said in the log, when the file did not take it.
QCoro::Task<std::optional<MergeOutcome>> mergeOrSay(OfflineDatabase& database, QString table, RemoteRows remote)
{
    try {
        QCoro::Task<MergeOutcome> merging = DatabaseWorker::merge(database, std::move(remote));
        const MergeOutcome merged = co_await std::move(merging);
        co_return merged;
    } catch (const std::exception& e) {
        notice(QStringLiteral("Pull error for %1: ").arg(table), QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

} // namespace

QCoro::Task<> SyncEngine::pullRemoteChanges(QString businessId, bool force)
{
    try {
        co_await pullAll(std::move(businessId), force);
    } catch (const Gone&) {
    }
}

QCoro::Task<> SyncEngine::pullAll(QString businessId, bool force)
{
    const QPointer<SyncEngine> self(this);
    const QDateTime now = Clock::instance().now();
    if (!force && m_lastPullAt.contains(businessId) && m_lastPullAt.value(businessId).secsTo(now) < 180)
        co_return;
    m_lastPullAt.insert(businessId, now);
    debugLine(QStringLiteral("⬇️ Pulling remote changes for business: ") + businessId);
    database().connection();
    // The mirror's documents first: a table's pull step below may read them.
    try {
        co_await m_context.service<RetailCloudMirror>().pullAllDomains(businessId);
        ensureAlive(self);
    } catch (const std::exception& e) {
        ensureAlive(self);
        notice(QStringLiteral("Pull notice for the mirror: "), QString::fromUtf8(e.what()));
    }
    // One point for the round, asked before any table is read: every answer below is read after
    // it, so each table asks from there next time and misses no write.
    const pull_points::Round round = co_await pull_points::startRound(backend(), kChangeAskLimit);
    ensureAlive(self);
    QStringList arrived;
    for (const TableSpec* spec : TableSpecs::pulled()) {
        const QString table = spec->name;
        if (co_await pullTable(businessId, table, round))
            arrived.append(table);
        ensureAlive(self);
    }
    debugLine(QStringLiteral("✅ Pull complete for business: ") + businessId);
    publishCount();
    if (!arrived.isEmpty())
        emit rowsPulled(businessId, arrived);
}

QCoro::Task<bool> SyncEngine::pullTable(QString businessId, QString table, pull_points::Round round)
{
    const QPointer<SyncEngine> self(this);
    const ContextAlive alive = ContextAlive::take();
    // Only the rows written on the backend since the point the file's last answer was read after,
    // those written here since (the backend may not have taken them as they are here), and the
    // ids deleted since, in one request; every row when the file holds no point, or the backend
    // keeps none. More than this many asked by id cost more than all of them.
    constexpr int kAskedByIdAtMost = 100;
    const TableSpec& spec = TableSpecs::of(table);
    pull_points::Asked asked;
    asked.point = round.point;
    asked.askedAt = round.askedAt;
    // A table whose lines (not pulled themselves) its after-merge step fetches for the rows pulled
    // is answered also for the rows whose lines changed; its points are kept under a name of their
    // own, so none taken while it was pulled whole (lines then carried no stamp) is asked from.
    const bool linesFollow = !TableSpecs::matching([&table](const TableSpec& s) { return !s.pulled && s.parentTable == table; }).isEmpty();
    if (linesFollow)
        asked.pointName = table + QStringLiteral(" with lines");
    // Read on the worker: finding the rows written here since reads the business's rows of the table.
    struct Asking {
        std::optional<pull_points::Since> since;
        std::optional<QStringList> writtenHere;
    };
    QCoro::Task<QueryOutcome<Asking>> reading = worker_read::onWorker<Asking>(
        m_context, QStringLiteral("Rows asked since"), QStringLiteral("The table's last answer could not be read"),
        [table, businessId, point = asked.point, pointName = asked.pointName](SqliteConnection& c) {
            Asking asking{pull_points::since(c, table, businessId, point, pointName), std::nullopt};
            if (asking.since && !(asking.writtenHere = pull_points::writtenHereSince(c, table, businessId, *asking.since, kAskedByIdAtMost)))
                asking.since.reset();
            return asking;
        });
    const QueryOutcome<Asking> read = co_await reading;
    ensureAlive(self);
    alive.check();
    if (!read.ok()) {
        // Nothing asked, nothing touched: the next round reads its point again.
        notice(QStringLiteral("Pull error for %1: ").arg(table), QStringLiteral("its last answer could not be read"));
        co_return false;
    }
    std::optional<pull_points::Since> since = read.value->since;
    const std::optional<QStringList> writtenHere = read.value->writtenHere;
    if (since) {
        const QSet<QString> changing = SyncQueue::recordsWithChanges(db(), table);
        asked.sentMark = m_sentLog->mark();
        const QString askedAt = utcNowText();
        BackendResult<pull_points::Changes> answer = co_await pull_points::changedSince(
            backend(), table, businessId, since->point, *writtenHere, spec.pullOrderColumn, spec.pullAscending, kChangeAskLimit);
        ensureAlive(self);
        alive.check();
        if (answer.ok()) {
            asked.changedOnly = true;
            asked.deleted = std::move(answer.value->deleted);
            const QString reach = answer.value->reach;
            const QString pointName = asked.pointName;
            const bool changed = co_await storeAnswer(businessId, table, std::move(answer.value->rows), std::move(asked), changing, askedAt);
            ensureAlive(self);
            alive.check();
            const std::optional<pull_points::Check> last = pull_points::lastCheck(db(), table, businessId);
            const pull_points::CheckDue due = pull_points::checkDue(last, reach, Clock::instance().now());
            // A changed reach may also have brought rows into it that no write since has named:
            // only a whole answer brings those, and it sweeps what left the reach as well.
            if (due == pull_points::CheckDue::whole) {
                BackendQuery whole = backend().from(table);
                whole.select(QStringLiteral("*")).eq(QStringLiteral("business_id"), businessId);
                if (!spec.pullOrderColumn.isEmpty())
                    whole.order(spec.pullOrderColumn, spec.pullAscending);
                pull_points::Asked again;
                again.point = round.point;
                again.askedAt = round.askedAt;
                again.pointName = pointName;
                const bool fetched = co_await fetchAndStore(businessId, table, std::move(whole), std::move(again));
                ensureAlive(self);
                // The whole answer, once stored, was read within this reach (a failed one keeps the
                // older reach, so the next round asks whole again).
                if (const std::optional<pull_points::Check> now = pull_points::lastCheck(db(), table, businessId); now && now->reach.isEmpty()) {
                    const pull_points::Check adopted{reach, now->at};
                    QCoro::Task<> keeping = keepCheck(database(), table, businessId, adopted);
                    co_await std::move(keeping);
                    ensureAlive(self);
                }
                co_return changed || fetched;
            }
            if (due == pull_points::CheckDue::ids) {
                const bool swept = co_await sweepUnreadable(businessId, table, reach);
                co_return changed || swept;
            }
            if (!last || last->reach.isEmpty())
            {
                const pull_points::Check adopted{reach, last ? last->at : Clock::instance().now()};
                QCoro::Task<> keeping = keepCheck(database(), table, businessId, adopted);
                co_await std::move(keeping);
                ensureAlive(self);
            }
            co_return changed;
        }
        if (!pull_points::keepsNoChanges(*answer.error)) {
            // A failed request touches nothing; the next round asks again from the same point.
            notice(QStringLiteral("Pull error for %1: ").arg(table), answer.errorText());
            co_return false;
        }
    }
    BackendQuery q = backend().from(table);
    q.select(QStringLiteral("*")).eq(QStringLiteral("business_id"), businessId);
    if (!spec.pullOrderColumn.isEmpty())
        q.order(spec.pullOrderColumn, spec.pullAscending);
    const bool changed = co_await fetchAndStore(businessId, table, std::move(q), std::move(asked));
    co_return changed;
}

QCoro::Task<bool> SyncEngine::sweepUnreadable(QString businessId, QString table, QString reach)
{
    const QPointer<SyncEngine> self(this);
    const ContextAlive alive = ContextAlive::take();
    const QSet<QString> changing = SyncQueue::recordsWithChanges(db(), table);
    const QString askedAt = utcNowText();
    const QDateTime checkedAt = Clock::instance().now();
    BackendQuery q = backend().from(table);
    q.select(QStringLiteral("id")).eq(QStringLiteral("business_id"), businessId);
    auto answer = co_await q.execute();
    ensureAlive(self);
    alive.check();
    if (!answer.ok()) {
        notice(QStringLiteral("Pull error for %1: ").arg(table), answer.errorText());
        co_return false;
    }
    RemoteRows remote;
    remote.table = table;
    remote.businessId = businessId;
    // The ids are read, and let go, on the worker: a big table's are tens of thousands.
    remote.present = std::move(*answer.value);
    remote.changingWhenAsked = QStringList(changing.begin(), changing.end());
    remote.askedAt = askedAt;
    QCoro::Task<std::optional<MergeOutcome>> sweeping = mergeOrSay(database(), table, std::move(remote));
    const std::optional<MergeOutcome> swept = co_await std::move(sweeping);
    ensureAlive(self);
    if (!swept)
        co_return false;
    alive.check();
    const pull_points::Check checked{reach, checkedAt};
    QCoro::Task<> keeping = keepCheck(database(), table, businessId, checked);
    co_await std::move(keeping);
    ensureAlive(self);
    co_return swept->swept > 0;
}

QCoro::Task<bool> SyncEngine::pullRowsById(QString businessId, QString table, QStringList ids)
{
    BackendQuery q = backend().from(table);
    q.select(QStringLiteral("*")).eq(QStringLiteral("business_id"), businessId).in(QStringLiteral("id"), ids);
    pull_points::Asked asked;
    asked.ids = std::move(ids);
    const bool changed = co_await fetchAndStore(businessId, table, std::move(q), std::move(asked));
    co_return changed;
}

QCoro::Task<bool> SyncEngine::fetchAndStore(QString businessId, QString table, BackendQuery query, pull_points::Asked asked)
{
    const QPointer<SyncEngine> self(this);
    const ContextAlive alive = ContextAlive::take();
    const QSet<QString> changing = SyncQueue::recordsWithChanges(db(), table);
    asked.sentMark = m_sentLog->mark();
    const QString askedAt = utcNowText();
    auto answer = co_await query.execute();
    ensureAlive(self);
    alive.check();
    if (!answer.ok()) {
        // A failed request touches nothing; only an answer (even an empty one) is merged.
        notice(QStringLiteral("Pull error for %1: ").arg(table), answer.errorText());
        co_return false;
    }
    const bool changed = co_await storeAnswer(businessId, table, std::move(*answer.value), std::move(asked), changing, askedAt);
    co_return changed;
}

QCoro::Task<bool> SyncEngine::storeAnswer(QString businessId, QString table, QJsonArray rows, pull_points::Asked asked, QSet<QString> changing,
                                          QString askedAt)
{
    const QPointer<SyncEngine> self(this);
    const ContextAlive alive = ContextAlive::take();
    TableSpec described = TableSpecs::of(table);
    described.name = table;
    // The whole table's answer sweeps what it lacks; an answer for some ids sweeps only those, and
    // one of the rows changed since a point only the ids deleted since.
    const bool whole = asked.ids.isEmpty() && !asked.changedOnly;
    RemoteRows remote = remoteRowsFor(m_context, described, std::move(rows), businessId, whole);
    remote.sweepIds = asked.changedOnly ? std::move(asked.deleted) : std::move(asked.ids);
    if (whole || asked.changedOnly) {
        remote.changePoint = asked.point;
        remote.changeAskedAt = asked.askedAt;
        remote.changePointName = asked.pointName;
    }
    remote.changingWhenAsked = QStringList(changing.begin(), changing.end());
    remote.sent = m_sentLog;
    remote.sentMark = asked.sentMark;
    remote.askedAt = askedAt;
    // Tens of thousands of parsed rows take frames to free: the worker holds the only copy and
    // frees them there.
    QCoro::Task<std::optional<MergeOutcome>> merging = mergeOrSay(database(), table, std::move(remote));
    const std::optional<MergeOutcome> merged = co_await std::move(merging);
    ensureAlive(self);
    if (!merged)
        co_return false;
    alive.check();
    // A whole answer held every row this device may read: it checked them all.
    if (whole) {
        const pull_points::Check checked{QString(), Clock::instance().now()};
        QCoro::Task<> keeping = keepCheck(database(), table, businessId, checked);
        co_await std::move(keeping);
        ensureAlive(self);
    }
    announcePulled(m_context, *merged);
    co_return merged->stored > 0 || merged->swept > 0;
}

} // namespace tv
