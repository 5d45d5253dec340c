// The sync engine through talvoro-backend against the same work done directly: pushing 10,000 and
// 100,000 queued changes (vs one libpq statement inserting the same rows into the same PostgreSQL),
// pushing 10,000 queued edits of rows the backend has (vs one direct UPDATE of as many rows) and
// merging a 50,000-row pull into rows not yet stored, rows stored as answered and rows stored
// otherwise (vs a raw sqlite3 one-transaction upsert of the same columns that leaves a row holding
// the answer's values as it is, into a file of the same schema holding the same other rows), with
// the GUI thread's longest stall while a pull runs. Connectivity is set as the running app sets
// it; subject and baseline take turns in one process. Prints the ratios beside their goals, and no
// figure for work that failed (it stops with the reason instead).
#include "core/utils/local_time_zone.h"
#include "bench_backend_account.h"
#include "bench_rounds.h"
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/database_worker.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sync_engine.h"
#include "core/platform/plugin_registry.h"
#include "offline_bench_rows.h"
#include "startup/synced_tables.h"
#include "support/backend_harness.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

using namespace tv;
using namespace tv::bench;

namespace {

constexpr int kPushRows = 10000;
constexpr int kPushRounds = 9;
constexpr int kBigPushRows = 100000;
constexpr int kBigPushRounds = 2;
constexpr int kPullRows = 50000;
constexpr int kMergeRounds = 9;
constexpr int kPullRounds = 3;

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The rows of one direct statement, as the JSON array libpq sends.
QByteArray directRows(const QString& business, int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        QJsonObject row = QJsonObject::fromVariantMap(customerRow(business, i));
        row.insert("id", newId());
        rows.append(row);
    }
    return QJsonDocument(rows).toJson(QJsonDocument::Compact);
}

bool insertDirect(PGconn* pg, const QByteArray& json)
{
    const char* values[] = {json.constData()};
    PGresult* r = PQexecParams(pg,
                               "INSERT INTO public.customers (id, business_id, name, phone_number, address, cached_balance, is_archived) "
                               "SELECT id, business_id, name, phone_number, address, cached_balance, is_archived "
                               "FROM json_populate_recordset(null::public.customers, $1::json) "
                               "ON CONFLICT (id) DO UPDATE SET business_id = EXCLUDED.business_id, name = EXCLUDED.name, "
                               "phone_number = EXCLUDED.phone_number, address = EXCLUDED.address, cached_balance = EXCLUDED.cached_balance, "
                               "is_archived = EXCLUDED.is_archived",
                               1, nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        std::fprintf(stderr, "direct insert failed: %s\n", PQerrorMessage(pg));
    PQclear(r);
    return ok;
}

// The raw merge: the answer's rows bound straight from their JSON values into one prepared upsert
// of the columns the local table has (each row inserted, or its stored one updated in place unless
// it holds the answer's values already, as the merge leaves such a row), in one transaction.
void rawMerge(RawFile& raw, const QJsonArray& rows, const QStringList& layout, const QString& stamp)
{
    QStringList columns;
    const QJsonObject first = rows.first().toObject();
    for (auto it = first.begin(); it != first.end(); ++it)
        if (layout.contains(it.key()) && !it.key().startsWith('_'))
            columns << it.key();
    QStringList marks, sets, held, answered;
    marks.fill("?", columns.size() + 2);
    for (const QString& c : columns + QStringList{"_sync_status", "_local_updated_at"})
        if (c != "id")
            sets << c + " = excluded." + c;
    for (const QString& c : columns + QStringList{"_sync_status"}) {
        held << "customers." + c;
        answered << "excluded." + c;
    }
    sqlite3_stmt* s = raw.prepare(("INSERT INTO customers (" + columns.join(", ") + ", _sync_status, _local_updated_at) VALUES (" + marks.join(", ")
                                   + ") ON CONFLICT(id) DO UPDATE SET " + sets.join(", ") + " WHERE (" + held.join(", ") + ") IS NOT ("
                                   + answered.join(", ") + ")")
                                      .toUtf8());
    const QByteArray stampText = stamp.toUtf8();
    raw.exec("BEGIN IMMEDIATE");
    for (const QJsonValue& v : rows) {
        const QJsonObject row = v.toObject();
        for (int i = 0; i < columns.size(); ++i) {
            const QJsonValue value = row.value(columns[i]);
            switch (value.type()) {
            case QJsonValue::String: {
                const QByteArray t = value.toString().toUtf8();
                sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QJsonValue::Double:
                sqlite3_bind_double(s, i + 1, value.toDouble());
                break;
            case QJsonValue::Bool:
                sqlite3_bind_int(s, i + 1, value.toBool() ? 1 : 0);
                break;
            default:
                sqlite3_bind_null(s, i + 1);
            }
        }
        sqlite3_bind_text(s, int(columns.size()) + 1, "synced", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, int(columns.size()) + 2, stampText.constData(), int(stampText.size()), SQLITE_STATIC);
        raw.step(s);
    }
    raw.exec("COMMIT");
}

// The raw file given the rows the app's file holds besides the pull's (the pushed business's), so
// both statements meet a table and indices of the same size.
void copyOtherRows(RawFile& raw, const QString& appFile, const QString& pullBusiness)
{
    sqlite3_stmt* attach = raw.prepare("ATTACH DATABASE ? AS app");
    const QByteArray path = appFile.toUtf8();
    sqlite3_bind_text(attach, 1, path.constData(), int(path.size()), SQLITE_STATIC);
    raw.step(attach);
    raw.exec("DELETE FROM customers");
    sqlite3_stmt* copy = raw.prepare("INSERT INTO customers SELECT * FROM app.customers WHERE business_id <> ?");
    const QByteArray business = pullBusiness.toUtf8();
    sqlite3_bind_text(copy, 1, business.constData(), int(business.size()), SQLITE_STATIC);
    raw.step(copy);
    raw.exec("DETACH DATABASE app");
}

void deleteRowsOf(RawFile& raw, const QString& business)
{
    sqlite3_stmt* s = raw.prepare("DELETE FROM customers WHERE business_id = ?");
    const QByteArray text = business.toUtf8();
    sqlite3_bind_text(s, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    raw.step(s);
}

// The process's processor time: beside a round's wall time, a figure other programs sharing the
// machine's cores stretch far less (the merge's worker and the raw side each run alone meanwhile).
double processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

int localCount(const QString& business)
{
    return OfflineDatabase::instance().connection().scalar("SELECT COUNT(*) FROM customers WHERE business_id = ?", {business}).toInt();
}

} // namespace

int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::BackendHarness* h = openHarness("sync_bench");
    if (!h)
        return 1;
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    AppContext context(home.path());
    const QString uid = signInFreshAccount(*h);
    const QString pushBusiness = newId(), pullBusiness = newId();
    for (const QString& b : {pushBusiness, pullBusiness})
        addBusiness(b, uid);
    std::printf("backend at %s, online: %s, push possible: %s\n", qPrintable(h->baseUrl()), ConnectivityService::instance().isOnline() ? "yes" : "no",
                SyncEngine::instance().canPush() ? "yes" : "no");
    PGconn* pg = PQconnectdb(h->conninfo().toUtf8().constData());

    // Push: queued inserts (filled untimed, as insertLocal queues them) in one push pass, against
    // the same count of fresh rows in one direct statement; at two sizes, since the goal is a
    // share that holds as the queue grows.
    int serial = 0;
    QString failure;
    const auto pushFigure = [&](int rows, int rounds) {
        QByteArray direct;
        auto [directRounds, pushRounds] = runAlternating(
            rounds,
            [&](Rounds& r) {
                direct = directRows(pushBusiness, rows);
                bool ok = false;
                r.time("push", [&] { ok = insertDirect(pg, direct); });
                if (!ok)
                    failure = QStringLiteral("the direct statement failed");
            },
            [&](Rounds& r) {
                seedQueued(QStringLiteral("customers"), pushBusiness, newId().left(8) + "-", serial, rows);
                serial += rows;
                r.time("push", [&] { QCoro::waitFor(SyncEngine::instance().pushPendingChanges()); });
                if (const int left = SyncQueue::instance().unsyncedCount(); left > 0)
                    failure = QStringLiteral("%1 of %2 queued changes were left unsent").arg(left).arg(rows);
            });
        if (!failure.isEmpty())
            return false;
        // Every pushed row is on the backend, beside the direct ones.
        const QString stored = h->sql(QStringLiteral("SELECT count(*) FROM customers WHERE business_id = '%1'").arg(pushBusiness));
        if (stored.toInt() != serial * 2) {
            failure = QStringLiteral("the backend holds %1 rows of the %2 sent").arg(stored).arg(serial * 2);
            return false;
        }
        const Spread push = pushRounds.spread("push"), directPush = directRounds.spread("push");
        std::printf("push of %d queued changes: %s vs one direct statement %s: %.0f%% of direct throughput (goal \u2265 50%%, flat with size)\n",
                    rows, describe(push).c_str(), describe(directPush).c_str(), 100.0 * directPush.median / push.median);
        return true;
    };
    // --apply-only: the pull's figures alone (the push's take minutes).
    const bool applyOnly = QCoreApplication::arguments().contains(QStringLiteral("--apply-only"));
    if (!applyOnly && (!pushFigure(kPushRows, kPushRounds) || !pushFigure(kBigPushRows, kBigPushRounds))) {
        std::printf("FAILED: %s; no more figures\n", qPrintable(failure));
        return 1;
    }

    // Without the push, the file is given as many rows of the pushed business, synced, as the push
    // leaves: the pull's figures meet a table of the same size either way.
    if (applyOnly)
        OfflineDatabase::instance().connection().run(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO customers (id, business_id, name, phone_number, address, cached_balance, is_archived, _sync_status, _local_updated_at) "
            "SELECT 'kept-' || i, ?, 'Customer ' || i, '03001234567', 'Shop 12, Anarkali Bazaar, Lahore', i * 1.5, 0, 'synced', ? FROM n",
            {kPushRows * kPushRounds + kBigPushRows * kBigPushRounds, pushBusiness, utcNowText()});

    // Edits: 10,000 queued edits of one column of rows the backend has, against one direct
    // UPDATE of as many other rows.
    if (!applyOnly) {
        QStringList pushed, direct;
        for (const QVariantMap& r : OfflineDatabase::instance().connection().query("SELECT id FROM customers WHERE business_id = ? LIMIT ?",
                                                                                   {pushBusiness, kPushRows}))
            pushed << r.value("id").toString();
        const QByteArray businessText = pushBusiness.toUtf8();
        const char* args[] = {businessText.constData()};
        PGresult* ids = PQexecParams(pg, "SELECT id FROM public.customers WHERE business_id = $1 AND length(id) = 36 LIMIT 10000", 1, nullptr, args,
                                     nullptr, nullptr, 0);
        for (int i = 0; i < PQntuples(ids); ++i)
            direct << QString::fromUtf8(PQgetvalue(ids, i, 0));
        PQclear(ids);
        if (pushed.size() != kPushRows || direct.size() != kPushRows) {
            std::printf("FAILED: %lld local and %lld direct rows to edit, not %d each; no more figures\n", qlonglong(pushed.size()),
                        qlonglong(direct.size()), kPushRows);
            return 1;
        }
        int round = 0;
        auto [directRounds, pushRounds] = runAlternating(
            kPushRounds,
            [&](Rounds& r) {
                QJsonArray rows;
                for (const QString& id : direct)
                    rows.append(QJsonObject{{"id", id}, {"address", QStringLiteral("Direct %1").arg(round)}});
                const QByteArray json = QJsonDocument(rows).toJson(QJsonDocument::Compact);
                const char* values[] = {json.constData()};
                r.time("edits", [&] {
                    PGresult* u = PQexecParams(pg,
                                               "UPDATE public.customers AS t SET address = v.address "
                                               "FROM json_populate_recordset(null::public.customers, $1::json) AS v WHERE t.id = v.id",
                                               1, nullptr, values, nullptr, nullptr, 0);
                    if (PQresultStatus(u) != PGRES_COMMAND_OK || QByteArray(PQcmdTuples(u)).toInt() != kPushRows)
                        failure = QStringLiteral("the direct update failed: %1").arg(QString::fromUtf8(PQerrorMessage(pg)));
                    PQclear(u);
                });
            },
            [&](Rounds& r) {
                ++round;
                const QString address = QStringLiteral("Edit %1").arg(round);
                {
                    SqliteTransaction tx(OfflineDatabase::instance().connection());
                    for (const QString& id : pushed)
                        SyncQueue::instance().enqueue(SyncOperation::update, id, QStringLiteral("customers"), QVariantMap{{"address", address}});
                    tx.commit();
                }
                r.time("edits", [&] { QCoro::waitFor(SyncEngine::instance().pushPendingChanges()); });
                const QString edited = h->sql(QStringLiteral("SELECT count(*) FROM customers WHERE business_id = '%1' AND address = '%2'").arg(pushBusiness, address));
                if (edited.toInt() != kPushRows)
                    failure = QStringLiteral("the backend holds %1 of the %2 edits").arg(edited).arg(kPushRows);
            });
        if (!failure.isEmpty()) {
            std::printf("FAILED: %s; no more figures\n", qPrintable(failure));
            return 1;
        }
        const Spread push = pushRounds.spread("edits"), directEdit = directRounds.spread("edits");
        std::printf("push of %d queued edits: %s vs one direct statement %s: %.0f%% of direct throughput (goal \u2265 50%%)\n", kPushRows,
                    describe(push).c_str(), describe(directEdit).c_str(), 100.0 * directEdit.median / push.median);
    }

    // Pull: 50,000 rows of another business on the backend.
    for (int k = 0; k < kPullRows / kPushRows; ++k)
        if (!insertDirect(pg, directRows(pullBusiness, kPushRows))) {
            std::printf("FAILED: the pull's rows could not be written; no more figures\n");
            return 1;
        }
    PQfinish(pg);

    // The merge alone, on the database worker as a pull runs it, against the raw upsert of the
    // same answer; the stall meter runs through the merge too.
    BackendQuery q = BackendClient::instance().from("customers");
    q.select("*").eq("business_id", pullBusiness).order("name", true);
    StallMeter meter;
    meter.start();
    QElapsedTimer fetchTime;
    fetchTime.start();
    const auto answer = QCoro::waitFor(q.execute());
    const double fetchMs = double(fetchTime.nsecsElapsed()) / 1e6, fetchStall = meter.stop();
    if (!answer.ok() || answer.value->size() != kPullRows) {
        std::printf("FAILED: the pull answer is not %d rows: %s; no more figures\n", kPullRows, qPrintable(answer.errorText()));
        return 1;
    }
    const QJsonArray pulled = *answer.value;
    const TableSpec& spec = TableSpecs::of("customers");
    RawFile raw(home.path() + "/raw.db");
    copyOtherRows(raw, OfflineDatabase::instance().connection().path(), pullBusiness);
    const QStringList layout = OfflineDatabase::instance().connection().columns("customers");
    double rawUpsertMs = 0;
    std::printf("the answer of %d rows through BackendClient: %.0f ms, GUI thread's longest stall %.1f ms\n", kPullRows, fetchMs, fetchStall);
    // Rows the file does not have yet (each round starts without them, untimed), rows it has
    // already as answered (the same answer again) and rows it holds otherwise (each round's answer
    // edits every row): the goal holds whether the rows exist, so the lowest counts.
    enum class Held { none, asAnswered, otherwise };
    QJsonArray edited;
    for (const QJsonValue& v : pulled) {
        QJsonObject row = v.toObject();
        row.insert("name", row.value("name").toString() + " (edited)");
        edited.append(row);
    }
    const auto applyRounds = [&](Held held) {
        int rawTurn = 0, mergeTurn = 0;
        const auto answerFor = [&](int& turn) -> const QJsonArray& { return held == Held::otherwise && turn++ % 2 == 0 ? edited : pulled; };
        return runAlternating(
            kMergeRounds,
            [&](Rounds& r) {
                if (held == Held::none)
                    deleteRowsOf(raw, pullBusiness);
                const QJsonArray& rows = answerFor(rawTurn);
                const double processor = processorMs();
                r.time("merge", [&] { rawMerge(raw, rows, layout, utcNowText()); });
                r.record("processor", processorMs() - processor);
            },
            [&](Rounds& r) {
                if (held == Held::none)
                    OfflineDatabase::instance().connection().run("DELETE FROM customers WHERE business_id = ?", {pullBusiness});
                RemoteRows remote;
                remote.table = "customers";
                remote.rows = answerFor(mergeTurn);
                remote.businessId = pullBusiness;
                remote.sweepDeleted = true;
                remote.rule = spec.merge;
                remote.stamp = mergeStamp();
                meter.start();
                const double processor = processorMs();
                r.time("merge", [&] { QCoro::waitFor(DatabaseWorker::merge(OfflineDatabase::instance(), remote)); });
                r.record("processor", processorMs() - processor);
                r.record("stall", meter.stop());
            });
    };
    double lowest = 1e9;
    for (const Held held : {Held::none, Held::asAnswered, Held::otherwise}) {
        auto [rawRounds, mergeRounds] = applyRounds(held);
        if (localCount(pullBusiness) != kPullRows) {
            std::printf("FAILED: the merge stored %d of %d rows; no more figures\n", localCount(pullBusiness), kPullRows);
            return 1;
        }
        const Spread merge = mergeRounds.spread("merge"), rawUpsert = rawRounds.spread("merge");
        const double share = 100.0 * rawUpsert.median / merge.median;
        lowest = std::min(lowest, share);
        const char* what = held == Held::none ? "rows not yet stored" : held == Held::asAnswered ? "rows already stored as answered" : "rows stored, every one edited";
        std::printf("apply of a %d-row pull, %s (DatabaseWorker::merge): %s vs a raw prepared upsert into the same table and rows %s: %.0f%% of raw throughput (goal \u2265 80%%)\n",
                    kPullRows, what, describe(merge).c_str(), describe(rawUpsert).c_str(), share);
        const Spread mergeProcessor = mergeRounds.spread("processor"), rawProcessor = rawRounds.spread("processor");
        std::printf("  the same in processor time (the whole process's): %s vs %s: %.0f%% (goal \u2265 80%%)\n", describe(mergeProcessor).c_str(),
                    describe(rawProcessor).c_str(), 100.0 * rawProcessor.median / mergeProcessor.median);
        std::printf("GUI thread's longest stall during that merge: %s (goal < 50 ms; a tick every 4 ms)\n",
                    describe(mergeRounds.spread("stall")).c_str());
        if (held == Held::none)
            rawUpsertMs = rawUpsert.median;
    }
    std::printf("apply of a %d-row pull, the lowest of the three: %.0f%% of raw throughput (goal \u2265 80%%, whether the rows exist or not)\n", kPullRows,
                lowest);

    // The whole pull as the engine runs it (request, answer, merge of every pulled table), each
    // round into a file that holds none of the rows and no point of the backend's to ask from: a
    // later round would otherwise find nothing new and time thirty empty answers.
    std::optional<int> pullShort;
    Rounds pulls = runRounds(kPullRounds, [&](Rounds& r) {
        SqliteConnection& local = OfflineDatabase::instance().connection();
        local.run("DELETE FROM customers WHERE business_id = ?", {pullBusiness});
        local.run("DELETE FROM _pull_points WHERE business_id = ?", {pullBusiness});
        local.run("DELETE FROM _pull_checks WHERE business_id = ?", {pullBusiness});
        meter.start();
        r.time("pull", [&] { QCoro::waitFor(SyncEngine::instance().pullRemoteChanges(pullBusiness, true)); });
        r.record("stall", meter.stop());
        if (localCount(pullBusiness) != kPullRows)
            pullShort = localCount(pullBusiness);
    });
    if (pullShort) {
        std::printf("FAILED: a whole pull stored %d of %d rows; no more figures\n", *pullShort, kPullRows);
        return 1;
    }
    std::printf("pullRemoteChanges of %d rows: %s, %.0f%% of the raw upsert's throughput into a table without them (HTTP and JSON included); GUI thread's longest stall: "
                "%s (goal < 50 ms)\n",
                localCount(pullBusiness), describe(pulls.spread("pull")).c_str(), 100.0 * rawUpsertMs / pulls.spread("pull").median,
                describe(pulls.spread("stall")).c_str());
    PluginRegistry::instance().clear();
    h->stop();
    return 0;
}
