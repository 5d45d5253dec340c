// The push of runs: queued changes of one kind to one table sent in a few requests each, rather
// than one request a change.
#include "sync_engine_runs.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "database_worker.h"
#include "core/utils/notice_log.h"
#include "offline_database.h"
#include "remote_merge.h"
#include "sqlite_connection.h"
#include "sync_payload.h"
#include "sync_queue.h"
#include "table_description.h"

#include <QtCore/QJsonDocument>

namespace tv {

namespace sp = sync_payload;

namespace {

// Rows a request: each request costs about as much as a few hundred rows, a refused one is halved
// only about ten times to find its row, and a delete, which names its ids in the address, stays
// within what any gateway takes.
constexpr int kInsertsTogether = SyncEngine::kBatchSize;
constexpr int kUpdatesTogether = SyncEngine::kBatchSize;
constexpr int kDeletesTogether = 200;

QString recordIdList(const QList<SyncQueueItem>& items)
{
    QJsonArray a;
    for (const SyncQueueItem& i : items)
        a.append(i.recordId);
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

QList<qint64> queueIdsOf(const QList<SyncQueueItem>& items)
{
    QList<qint64> ids;
    for (const SyncQueueItem& i : items)
        ids.append(*i.id);
    return ids;
}

QString pastTense(SyncOperation operation)
{
    switch (operation) {
    case SyncOperation::insert: return QStringLiteral("inserts into");
    case SyncOperation::update: return QStringLiteral("updates of");
    case SyncOperation::remove: return QStringLiteral("deletes from");
    }
    return {};
}

} // namespace

int SyncEngine::runLimit(SyncOperation operation)
{
    switch (operation) {
    case SyncOperation::insert: return kInsertsTogether;
    case SyncOperation::update: return kUpdatesTogether;
    case SyncOperation::remove: return kDeletesTogether;
    }
    return 1;
}

bool SyncEngine::updatesTogether(const QString& table) const
{
    return m_updatesTogether && !m_updatedAlone.contains(table);
}

SyncEngine::Claimed SyncEngine::claimOn(AppContext& context, SqliteConnection& c, const QList<SyncQueueItem>& run)
{
    SqliteTransaction tx(c);
    Claimed out;
    // Asked again under the claim's write lock: a change folded into a record of the run since it
    // was cut (a file kept only here) holds the record back as it would have at the cut.
    QList<qint64> ids = queueIdsOf(run);
    if (run.first().operation != SyncOperation::remove && TableSpecs::of(run.first().tableName).waitsToPush) {
        ids.clear();
        for (const SyncQueueItem& item : run)
            (waitsToPushOn(context, c, item) ? out.held : out.fresh).append(item);
        ids = queueIdsOf(out.fresh);
        out.fresh.clear();
        if (ids.isEmpty())
            return out;
    }
    QList<SyncQueueItem> claimed = SyncQueue::claimAllOn(c, ids, run.first().operation);
    out.fresh.reserve(claimed.size());
    for (SyncQueueItem& item : claimed)
        (item.payload || item.operation == SyncOperation::remove ? out.fresh : out.withoutPayload).append(std::move(item));
    QList<SyncQueueItem>& fresh = out.fresh;
    if (!fresh.isEmpty() && fresh.first().operation == SyncOperation::insert) {
        // As for a single change: from here on the backend may hold these records.
        const QString ids = recordIdList(fresh);
        try {
            QSet<QString> sent;
            c.eachRow(("SELECT id FROM " + fresh.first().tableName
                       + " WHERE _sync_status = 'pending_update' AND id IN (SELECT value FROM json_each(?))")
                          .toUtf8(),
                      {ids}, [&](const SqliteCells& cells) { sent.insert(QString::fromUtf8(cells.bytes(0))); });
            if (!sent.isEmpty())
                for (SyncQueueItem& item : fresh)
                    item.sentBefore = sent.contains(item.recordId);
            c.run(("UPDATE " + fresh.first().tableName
                   + " SET _sync_status = 'pending_update' WHERE _sync_status = 'pending_create' AND id IN (SELECT value FROM json_each(?))")
                      .toUtf8(),
                  {ids});
        } catch (const SqliteError&) {
        }
    }
    tx.commit();
    return out;
}

void SyncEngine::finishRun(const QList<SyncQueueItem>& done)
{
    if (done.isEmpty())
        return;
    finishRunOn(db(), done, m_sentLog.get());
    afterFinishing(done);
}

void SyncEngine::afterFinishing(const QList<SyncQueueItem>& done)
{
    if (done.isEmpty())
        return;
    for (const SyncQueueItem& i : done)
        m_lastAttempt.remove(*i.id);
    debugLine(QStringLiteral("✅ Synced: %1 %2 %3").arg(done.size()).arg(pastTense(done.first().operation), done.first().tableName));
}

void SyncEngine::finishRunOn(SqliteConnection& c, const QList<SyncQueueItem>& done, SentLog* sent)
{
    if (done.isEmpty())
        return;
    SqliteTransaction tx(c);
    if (sent) {
        QStringList ids;
        for (const SyncQueueItem& i : done)
            ids << i.recordId;
        sent->note(done.first().tableName, ids);
    }
    SyncQueue::markAllCompletedOn(c, queueIdsOf(done));
    const QString& table = done.first().tableName;
    const SyncOperation operation = done.first().operation;
    try {
        if (operation == SyncOperation::remove) {
            c.run(("DELETE FROM " + table + " WHERE id IN (SELECT value FROM json_each(?)) AND _sync_status = 'pending_delete'").toUtf8(),
                  {recordIdList(done)});
            for (const SyncQueueItem& i : done)
                rememberDeletedHere(c, table, i.recordId);
        } else {
            // A record with a newer change waiting stays pending. Looked up by record, not by a
            // list of every record waiting: a queue of 100,000 would be read once per run.
            c.run(("UPDATE " + table + " SET _sync_status = 'synced' WHERE id IN (SELECT value FROM json_each(?)) AND NOT EXISTS ("
                   "SELECT 1 FROM _sync_queue q WHERE q.table_name = ? AND q.record_id = " + table + ".id)")
                      .toUtf8(),
                  {recordIdList(done), table});
        }
    } catch (const SqliteError&) {
    }
    tx.commit();
}

std::optional<QList<SyncQueueItem>> SyncEngine::RunCutter::cut(const QSet<QString>& inFlight)
{
    while (m_next < m_items.size()) {
        const SyncQueueItem& first = m_items[m_next];
        if (inFlight.contains(keyOf(first)))
            return std::nullopt;
        const int limit = runLimit(first.operation);
        QList<SyncQueueItem> run;
        QSet<QString> records;
        qsizetype j = m_next;
        for (; j < m_items.size() && run.size() < limit; ++j) {
            const SyncQueueItem& item = m_items[j];
            const QString key = keyOf(item);
            if (item.operation != first.operation || item.tableName != first.tableName || records.contains(key) || inFlight.contains(key))
                break;
            records.insert(key);
            if (m_heldBack.contains(key) || !m_engine->dueForRetry(item) || m_engine->waitsToPush(item))
                m_heldBack.insert(key);
            else
                run.append(item);
        }
        m_next = j;
        if (!run.isEmpty())
            return run;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<SyncEngine::PreparedRun>> SyncEngine::nextRun(RunCutter& runs, QSet<QString> inFlight)
{
    const QPointer<SyncEngine> self(this);
    while (std::optional<QList<SyncQueueItem>> run = runs.cut(inFlight)) {
        std::optional<PreparedRun> prepared = co_await prepareRun(std::move(*run), !inFlight.isEmpty(), runs);
        ensureAlive(self);
        if (prepared)
            co_return prepared;
    }
    co_return std::nullopt;
}

// What the database worker did for a run: the answered runs it settled, the run claimed and
// shaped, and what of it had nothing to send (settled too) or no payload (to be failed).
struct SyncEngine::RunWork {
    QList<QList<SyncQueueItem>> answered;
    QList<bool> answeredSettled;
    QString settleError;
    QList<SyncQueueItem> withoutPayload;
    PreparedRun prepared;
    QList<SyncQueueItem> nothingToSend;
    QList<SyncQueueItem> held;
    // Why the run could not be claimed, or, once claimed, shaped and settled; empty when it was.
    QString failure;
};

QCoro::Task<std::optional<SyncEngine::PreparedRun>> SyncEngine::prepareRun(QList<SyncQueueItem> run, bool alongside, RunCutter& runs)
{
    const QPointer<SyncEngine> self(this);
    auto work = std::make_shared<RunWork>();
    // Alongside a request on its way the work runs on the database worker, and so do the runs
    // answered since the last claim: the GUI thread stays free to carry the request (its body
    // leaves in pieces the GUI thread hands over) and to take its answer. With nothing on its
    // way there is nothing to wait for, and the run is claimed at once.
    work->answered = std::exchange(m_answered, {});
    std::function<int(SqliteConnection&)> job = [work, run = std::move(run), sent = m_sentLog, &context = m_context](SqliteConnection& c) {
        for (const QList<SyncQueueItem>& done : std::as_const(work->answered)) {
            // Deletes are settled on the GUI thread: they note the time of each (see rememberDeletedHere).
            if (done.first().operation == SyncOperation::remove) {
                work->answeredSettled.append(false);
                continue;
            }
            try {
                finishRunOn(c, done, sent.get());
                work->answeredSettled.append(true);
            } catch (const std::exception& e) {
                // Still marked as being sent: the next pass puts them back to waiting, and they
                // go again as changes the backend may hold.
                work->answeredSettled.append(false);
                work->settleError = QString::fromUtf8(e.what());
            }
        }
        try {
            Claimed claimed = claimOn(context, c, run);
            work->withoutPayload = std::move(claimed.withoutPayload);
            work->held = std::move(claimed.held);
            work->prepared.claimed = std::move(claimed.fresh);
            if (!work->prepared.claimed.isEmpty()) {
                work->nothingToSend = shapeRun(work->prepared);
                finishRunOn(c, work->nothingToSend);
            }
        } catch (const std::exception& e) {
            work->failure = QString::fromUtf8(e.what());
        }
        return 0;
    };
    if (alongside) {
        QCoro::Task<int> done = DatabaseWorker::run(database(), std::move(job));
        co_await done;
        ensureAlive(self);
    } else {
        job(db());
    }
    for (qsizetype k = 0; k < work->answered.size(); ++k) {
        if (work->answeredSettled.value(k))
            afterFinishing(work->answered[k]);
        else if (work->answered[k].first().operation == SyncOperation::remove)
            m_answered.append(work->answered[k]);
    }
    if (!m_answered.isEmpty())
        settleAnswered();
    if (!work->settleError.isEmpty())
        notice(QStringLiteral("SyncEngine push notice: "), work->settleError);
    for (const SyncQueueItem& item : std::as_const(work->held))
        runs.holdBack(item);
    for (const SyncQueueItem& item : std::as_const(work->withoutPayload))
        fail(item, item.operation == SyncOperation::insert ? QStringLiteral("Insert payload is null") : QStringLiteral("Update payload is null"));
    PreparedRun& prepared = work->prepared;
    // Expected from the moment it is sent: the server's notice of the write can arrive before
    // its answer does.
    expectEchoes(prepared.claimed);
    if (!work->failure.isEmpty()) {
        // Claimed and never to be sent by this pass: they wait again.
        if (!prepared.claimed.isEmpty())
            releaseAfterFailure(prepared);
        throw std::runtime_error(work->failure.toStdString());
    }
    if (prepared.claimed.isEmpty())
        co_return std::nullopt;
    afterFinishing(work->nothingToSend);
    for (const SyncQueueItem& item : std::as_const(work->nothingToSend))
        prepared.settled.insert(*item.id);
    if (prepared.parts.isEmpty())
        co_return std::nullopt;
    co_return std::move(prepared);
}

namespace {

// Whether the row has exactly these keys: looked up, so that no key is copied out of the row.
bool hasKeys(const QJsonObject& row, const QStringList& keys)
{
    return row.size() == keys.size() && std::all_of(keys.cbegin(), keys.cend(), [&](const QString& k) { return row.contains(k); });
}

} // namespace

QList<SyncQueueItem> SyncEngine::shapeRun(PreparedRun& prepared)
{
    const QString table = prepared.claimed.first().tableName;
    const SyncOperation operation = prepared.claimed.first().operation;
    // Rows with the same columns travel together, as a missing key would otherwise be sent as
    // null; an edit's columns are its own, and the backend takes edits of any shapes together.
    // The rows of a run nearly always share their columns: each is checked against the shape of
    // the part the row before it went to, and only a row that differs looks further.
    struct Shape {
        QStringList keys;
        bool sentBefore = false;
    };
    QList<Shape> shapes;
    qsizetype last = -1;
    QList<SyncQueueItem> nothingToSend;
    prepared.records.reserve(prepared.claimed.size());
    for (const SyncQueueItem& item : std::as_const(prepared.claimed)) {
        prepared.records.insert(RunCutter::keyOf(item));
        QJsonObject cleaned;
        if (operation == SyncOperation::insert) {
            cleaned = sp::cleanForInsert(table, *item.payload);
        } else if (operation == SyncOperation::update) {
            cleaned = sp::cleanForUpdate(table, *item.payload);
            // Every changed column is kept only here: nothing to send.
            if (cleaned.isEmpty()) {
                nothingToSend.append(item);
                continue;
            }
        }
        const auto fits = [&](const Shape& s) {
            // Rows sent before go apart: they may be there already and are not written over.
            return operation != SyncOperation::insert || (s.sentBefore == item.sentBefore && hasKeys(cleaned, s.keys));
        };
        if (last < 0 || !fits(shapes[last])) {
            last = std::find_if(shapes.cbegin(), shapes.cend(), fits) - shapes.cbegin();
            if (last == shapes.size()) {
                shapes.append(Shape{operation == SyncOperation::insert ? cleaned.keys() : QStringList(), item.sentBefore});
                prepared.parts.append(RunPart{});
            }
        }
        prepared.parts[last].items.append(item);
        prepared.parts[last].cleaned.append(std::move(cleaned));
    }
    return nothingToSend;
}

void SyncEngine::releaseRun(const PreparedRun& run)
{
    SqliteTransaction tx(db());
    for (const SyncQueueItem& item : run.claimed)
        if (!run.settled.contains(*item.id)) {
            forgetEcho(item);
            queue().markPending(*item.id);
        }
    tx.commit();
}

QCoro::Task<bool> SyncEngine::pushRun(PreparedRun run)
{
    const QPointer<SyncEngine> self(this);
    try {
        for (const RunPart& part : std::as_const(run.parts)) {
            const bool reached = co_await pushPart(part, &run.settled);
            ensureAlive(self);
            if (!reached) {
                // Cut off: what was not answered waits for the next pass, uncounted.
                releaseRun(run);
                co_return false;
            }
        }
    } catch (const std::exception&) {
        // A failure on the way leaves nothing claimed: claimed changes are sent by no one else
        // until the next start.
        releaseAfterFailure(run);
        throw;
    }
    co_return true;
}

void SyncEngine::releaseAfterFailure(const PreparedRun& run)
{
    try {
        releaseRun(run);
    } catch (const std::exception& e) {
        notice(QStringLiteral("SyncEngine push notice: "), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<bool> SyncEngine::pushPart(RunPart part, QSet<qint64>* settled)
{
    const QPointer<SyncEngine> self(this);
    if (part.items.size() == 1 || (part.items.first().operation == SyncOperation::update && !updatesTogether(part.items.first().tableName))) {
        for (const SyncQueueItem& item : std::as_const(part.items)) {
            const bool reached = co_await pushAlone(item, settled);
            ensureAlive(self);
            if (!reached)
                co_return false;
        }
        co_return true;
    }
    QSet<QString> missing;
    const Outcome out = co_await sendTogether(part, &missing);
    ensureAlive(self);
    if (out.unreachable)
        co_return false;
    if (out.ok) {
        QList<SyncQueueItem> done;
        QList<int> sent;
        for (int k = 0; k < part.items.size(); ++k)
            if (!missing.contains(part.items[k].recordId)) {
                done.append(part.items[k]);
                sent.append(k);
            }
        for (const SyncQueueItem& item : std::as_const(done))
            settled->insert(*item.id);
        if (!done.isEmpty())
            m_answered.append(done);
        const TableSpec& spec = TableSpecs::of(part.items.first().tableName);
        if (spec.afterPush) {
            for (int k : std::as_const(sent)) {
                co_await spec.afterPush(m_context, part.items[k], part.cleaned[k]);
                ensureAlive(self);
            }
        }
        // An edit of a row the backend does not have (never sent, or not this caller's to see)
        // takes the path of a single edit, which sends the whole row instead.
        for (const SyncQueueItem& item : std::as_const(part.items)) {
            if (!missing.contains(item.recordId))
                continue;
            const bool reached = co_await pushAlone(item, settled);
            ensureAlive(self);
            if (!reached)
                co_return false;
        }
        co_return true;
    }
    // Refused as a whole: one of its changes is at fault (or the backend takes no edits
    // together, and then they go alone). Each half is tried again.
    const qsizetype half = part.items.size() / 2;
    const RunPart first = part.slice(0, half);
    const RunPart second = part.slice(half, part.items.size() - half);
    const bool firstReached = co_await pushPart(first, settled);
    ensureAlive(self);
    if (!firstReached)
        co_return false;
    const bool secondReached = co_await pushPart(second, settled);
    ensureAlive(self);
    co_return secondReached;
}

QCoro::Task<bool> SyncEngine::pushAlone(SyncQueueItem item, QSet<qint64>* settled)
{
    const QPointer<SyncEngine> self(this);
    const Outcome out = co_await execute(item);
    ensureAlive(self);
    if (out.unreachable)
        co_return false;
    if (out.ok)
        finish(item);
    else
        settleFailure(item, out);
    settled->insert(*item.id);
    co_return true;
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::sendTogether(const RunPart& part, QSet<QString>* missing)
{
    const QPointer<SyncEngine> self(this);
    const QString table = part.items.first().tableName;
    switch (part.items.first().operation) {
    case SyncOperation::insert: {
        QJsonArray rows;
        for (const QJsonObject& row : part.cleaned)
            rows.append(row);
        const bool upsert = TableSpecs::of(table).push == PushKind::upsert;
        // The rows of a part were all sent before, or none was (see shapeRun).
        const RowWrite how = firstWrite(part.items.first(), upsert);
        Outcome out = co_await writeWithSchemaFallback(table, rows, how);
        ensureAlive(self);
        // Rows there already (an earlier push whose answer was lost) stay as they are there: a
        // retried insert never carries its first columns over edits made since on other counters.
        if (!out.ok && !out.unreachable && how == RowWrite::insert && sp::isDuplicate(out.error)) {
            out = co_await writeWithSchemaFallback(table, rows, RowWrite::insertMissing);
            ensureAlive(self);
        }
        co_return out;
    }
    case SyncOperation::update: {
        QJsonArray rows;
        for (int k = 0; k < part.items.size(); ++k) {
            QJsonObject row = part.cleaned[k];
            row.insert(QStringLiteral("id"), part.items[k].recordId);
            rows.append(row);
        }
        QSet<QString> updated;
        Outcome out = co_await updateTogether(table, rows, &updated);
        ensureAlive(self);
        if (out.ok)
            for (const SyncQueueItem& item : part.items)
                if (!updated.contains(item.recordId))
                    missing->insert(item.recordId);
        co_return out;
    }
    case SyncOperation::remove: {
        QStringList ids;
        for (const SyncQueueItem& item : part.items)
            ids.append(item.recordId);
        BackendQuery q = backend().from(table);
        q.remove().in(QStringLiteral("id"), ids);
        const auto r = co_await q.execute();
        ensureAlive(self);
        co_return r.ok() ? Outcome::success() : Outcome::failure(*r.error);
    }
    }
    co_return Outcome::refused(QStringLiteral("unknown change"));
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::updateTogether(QString table, QJsonArray rows, QSet<QString>* updated)
{
    RowsRequest send = [this, self = QPointer<SyncEngine>(this), table, updated](QJsonArray rows) -> QCoro::Task<std::optional<BackendError>> {
        const QJsonObject params{{QStringLiteral("p_table"), table}, {QStringLiteral("p_rows"), rows}};
        const auto r = co_await backend().rpc(QStringLiteral("sync_update_rows"), params);
        ensureAlive(self);
        if (r.ok()) {
            for (const QJsonValue& id : r.value->toArray())
                updated->insert(id.toString());
            co_return std::nullopt;
        }
        // A server without the procedure, or one that does not batch this table: edits go alone.
        if (r.error->code == QLatin1String("PGRST202"))
            m_updatesTogether = false;
        else if (r.error->code == QLatin1String("PT422"))
            m_updatedAlone.insert(table);
        debugLine(QStringLiteral("%1 edits of %2 were not taken together: %3").arg(rows.size()).arg(table, r.error->text()));
        co_return r.error;
    };
    Outcome out = co_await sendWithoutMissingColumns(std::move(table), std::move(rows), std::move(send));
    co_return out;
}

} // namespace tv
