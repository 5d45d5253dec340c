// The offline repository against raw sqlite3 on the same rows and pragmas (writes with the flush
// taken out of both, synchronous=OFF): one write with its queue entry while 0, 1,000, 10,000 and 100,000 changes already wait (with no backend configured, and with
// a backend configured that cannot be reached), and reading 100,000 rows back. Subject and raw
// baseline take turns in one process; each figure is a median over rounds. Prints the ratios.
#include "core/utils/local_time_zone.h"
#include "bench_rounds.h"
#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sync_engine.h"
#include "core/platform/plugin_registry.h"
#include "offline_bench_rows.h"
#include "startup/synced_tables.h"
#include "support/fake_plugins.h"

#include <QCoro/QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QTcpServer>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tv;
using namespace tv::bench;

namespace {

// Long enough for one timed total to cover many commits. The rounds divide by this number, and the
// running row number moves on by it.
constexpr int kWritesPerRound = 40;
// An odd count has one middle round, the fifth of nine.
constexpr int kWriteRounds = 9;
constexpr int kReadRows = 100000;
constexpr int kReadRounds = 7;

// A loopback port where nothing listens: taken from the system, then let go.
quint16 deadPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), since a closed QTcpServer reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The raw write: the same row and sync columns insertLocal stores, in a transaction of its own.
class RawWriter {
public:
    // The statement is prepared once here, so write() pays for binding and stepping but not for
    // parsing SQL. RawFile owns and finalizes it, so the RawFile must outlive this object.
    explicit RawWriter(RawFile& f) : m_file(f)
    {
        m_insert = f.prepare("INSERT OR REPLACE INTO customers (address, business_id, cached_balance, id, is_archived, name, phone_number, "
                             "_local_updated_at, _sync_status) VALUES (?,?,?,?,?,?,?,?,?)");
    }
    void write(const QString& id, const QVariantMap& row)
    {
        m_file.exec("BEGIN IMMEDIATE");
        // The key comes from the id argument because customerRow puts no id in the map.
        // SQLITE_TRANSIENT below makes SQLite copy the bytes during the bind call, so these
        // buffers need to last only that long.
        const QByteArray address = row.value("address").toString().toUtf8(), business = row.value("business_id").toString().toUtf8(),
                         key = id.toUtf8(), name = row.value("name").toString().toUtf8(), phone = row.value("phone_number").toString().toUtf8(),
                         stamp = utcNowText().toUtf8();
        // Parameter numbers start at 1 and follow the column list of the INSERT; a column added
        // there shifts the ones after it.
        sqlite3_bind_text(m_insert, 1, address.constData(), int(address.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_insert, 2, business.constData(), int(business.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(m_insert, 3, row.value("cached_balance").toDouble());
        sqlite3_bind_text(m_insert, 4, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(m_insert, 5, row.value("is_archived").toBool() ? 1 : 0);
        sqlite3_bind_text(m_insert, 6, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_insert, 7, phone.constData(), int(phone.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(m_insert, 8, stamp.constData(), int(stamp.size()), SQLITE_TRANSIENT);
        // A length of -1 reads up to the terminating zero, and SQLITE_STATIC skips the copy
        // because a literal lives as long as the program.
        sqlite3_bind_text(m_insert, 9, "pending_create", -1, SQLITE_STATIC);
        // RawFile::step also resets the statement, which lets the next write() bind to it again.
        m_file.step(m_insert);
        m_file.exec("COMMIT");
    }
    // Plain rows (no queue) so the raw table is as large as the repository's.
    void fill(const QString& business, const QString& prefix, int from, int count)
    {
        // One transaction for the whole batch keeps filling quick. A count of 0, as for the first
        // queue size, commits an empty transaction.
        m_file.exec("BEGIN IMMEDIATE");
        // Eight parameters here, since the status is a literal. This statement stays in RawFile's
        // list until the file is closed.
        sqlite3_stmt* s = m_file.prepare("INSERT OR REPLACE INTO customers (address, business_id, cached_balance, id, is_archived, name, "
                                         "phone_number, _local_updated_at, _sync_status) VALUES (?,?,?,?,?,?,?,?,'synced')");
        for (int i = from; i < from + count; ++i) {
            // Only the name is taken from this map. Address, phone number, balance and archived
            // flag are written out below with the same values, so a change to customerRow has to
            // be repeated here or the two tables differ.
            const QVariantMap row = customerRow(business, i);
            const QByteArray b = business.toUtf8(), key = (prefix + QString::number(i)).toUtf8(), name = row.value("name").toString().toUtf8(),
                             stamp = utcNowText().toUtf8();
            sqlite3_bind_text(s, 1, "Shop 12, Anarkali Bazaar, Lahore", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(s, 3, i * 1.5);
            sqlite3_bind_text(s, 4, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(s, 5, 0);
            sqlite3_bind_text(s, 6, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 7, "03001234567", -1, SQLITE_STATIC);
            sqlite3_bind_text(s, 8, stamp.constData(), int(stamp.size()), SQLITE_TRANSIENT);
            m_file.step(s);
        }
        m_file.exec("COMMIT");
    }

private:
    RawFile& m_file;
    sqlite3_stmt* m_insert = nullptr;
};

// The raw read: every column of the business's rows copied out into Qt values, one list per row
// (the column names once, beside the rows).
struct RawTable {
    // Entry k names the value at position k in each list of rows.
    QStringList columns;
    QList<QVariantList> rows;
};

// Takes a prepared statement whose first parameter is the business id and copies out the whole
// result, so nothing in the returned table points into SQLite's memory.
RawTable rawSelect(sqlite3_stmt* s, const QByteArray& business)
{
    RawTable out;
    sqlite3_bind_text(s, 1, business.constData(), int(business.size()), SQLITE_TRANSIENT);
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i)
        out.columns << QString::fromUtf8(sqlite3_column_name(s, i));
    while (sqlite3_step(s) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) {
            // SQLite types belong to the single value, not to the column, so the type is asked
            // again for each cell. NULL and blobs both end as an invalid QVariant.
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER:
                row.append(QVariant::fromValue<qint64>(sqlite3_column_int64(s, i)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(s, i));
                break;
            case SQLITE_TEXT:
                // fromUtf8 copies the text at once; SQLite's pointer holds only until the next
                // step or reset.
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i)));
                break;
            default:
                row.append(QVariant());
            }
        }
        out.rows.append(std::move(row));
    }
    // Rewinds the statement so that the next round can bind and run it again.
    sqlite3_reset(s);
    return out;
}

// Ends the process with code 1; a failing raw sqlite3 call ends it with 2 in RawFile::check.
[[noreturn]] void failed(const QString& reason)
{
    std::printf("FAILED: %s\n", qPrintable(reason));
    std::exit(1);
}

// Takes one round's rows out of both files. The repository side goes by id, row and queue entry
// together in one transaction. The raw side goes by the prefix w, which leaves the seeded q rows
// in place.
void removeRound(const QStringList& ids, RawFile& raw)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    SqliteTransaction tx(c);
    for (const QString& id : ids) {
        c.run("DELETE FROM customers WHERE id = ?", {id});
        SyncQueue::instance().removeRecord(QStringLiteral("customers"), id);
    }
    tx.commit();
    raw.exec("DELETE FROM customers WHERE id LIKE 'w%'");
}

// Runs the whole write comparison in one fresh home directory. Without a port BackendClient is not
// initialized here, which is the "no backend" case.
void writeFigures(const char* state, const QString& home, std::optional<quint16> backendPort)
{
    QDir().mkpath(home);
    AppContext context(home);
    if (backendPort)
        QCoro::waitFor(BackendClient::instance().initialize(
            BuildSettings{QStringLiteral("http://127.0.0.1:%1").arg(*backendPort), QStringLiteral("bench-key")}));
    // waitFor turns the event loop until the coroutine ends, so the database is open before
    // connection() is used below.
    QCoro::waitFor(OfflineDatabase::instance().database());
    QCoro::waitFor(ConnectivityService::instance().initialize());
    SyncEngine::instance().initialize();
    // The flush is taken out of both sides: what is left is the CPU a write costs, which a fast
    // disk shows and the flush would hide.
    OfflineDatabase::instance().connection().exec("PRAGMA synchronous=OFF");
    // Prints what the services themselves report, so a reader can tell whether the run really was
    // in the state its label names.
    std::printf("\n[%s] backend configured: %s, online: %s, a write asks for a push: %s\n", state,
                BackendClient::instance().isConfigured() ? "yes" : "no", ConnectivityService::instance().isOnline() ? "yes" : "no",
                SyncEngine::instance().canPush() ? "yes" : "no");
    RawFile raw(home + "/raw.db", RawFile::Flush::off);
    RawWriter rawWriter(raw);
    auto& repo = OfflineRepository::instance();

    int queued = 0;
    int serial = 0;
    // Sizes must rise, because each pass seeds only the difference: 0, 1,000, 9,000, then 90,000
    // more. The ids run on without overlap, so the third pass adds q1000 to q9999.
    for (const int size : {0, 1000, 10000, 100000}) {
        seedQueued(QStringLiteral("customers"), QStringLiteral("b1"), QStringLiteral("q"), queued, size - queued);
        rawWriter.fill(QStringLiteral("b1"), QStringLiteral("q"), queued, size - queued);
        queued = size;
        // This also shows that the rounds of the size before took their own queue entries away
        // again.
        const int waiting = SyncQueue::instance().getPendingCount();
        if (waiting != size)
            failed(QStringLiteral("%1 changes wait in the queue, not the %2 seeded").arg(waiting).arg(size));
        QStringList roundIds;
        // The results come back in the order of the two lambdas, raw first.
        auto [rawRounds, repoRounds] = runAlternating(
            kWriteRounds,
            [&](Rounds& r) {
                // Building the id and the customer row is inside the timing on both sides, so it
                // weighs on both figures alike.
                const double total = millisecondsOf([&] {
                    for (int k = 0; k < kWritesPerRound; ++k)
                        rawWriter.write(QStringLiteral("w%1").arg(serial + k), customerRow(QStringLiteral("b1"), serial + k));
                });
                // Milliseconds for the round become microseconds per write: 8 ms over 40 writes
                // gives 1000 * 8 / 40 = 200 us.
                r.record("write", 1000 * total / kWritesPerRound);
            },
            [&](Rounds& r) {
                roundIds.clear();
                const double total = millisecondsOf([&] {
                    for (int k = 0; k < kWritesPerRound; ++k) {
                        const QString id = QStringLiteral("w%1").arg(serial + k);
                        roundIds << id;
                        // Waiting for each insert keeps the writes strictly one after another. The
                        // queue grows meanwhile: at size 0 the last of the 40 writes finds 39
                        // waiting.
                        if (!QCoro::waitFor(repo.insertLocal(QStringLiteral("customers"), id, customerRow(QStringLiteral("b1"), serial + k))))
                            failed("insertLocal did not store the row " + id);
                    }
                });
                r.record("write", 1000 * total / kWritesPerRound);
                // Moves on only after the repository's turn, so a raw turn just before it used the
                // same ids, w0 to w39 at the start. The figure is already recorded, so the removal
                // below does not count.
                serial += kWritesPerRound;
                // Back to the size measured, untimed.
                removeRound(roundIds, raw);
            });
        // Here s is the repository and b the raw file. The ratio divides their medians, so 300 us
        // against 150 us prints 2.00x, and the goal is only printed beside it.
        const Spread s = repoRounds.spread("write"), b = rawRounds.spread("write");
        std::printf("[%s] insertLocal with %6d waiting: %s vs raw insert in its own transaction %s, synchronous=OFF on both: %.2fx (goal \u2264 2.5\u00D7)\n", state, waiting,
                    describe(s, "us").c_str(), describe(b, "us").c_str(), s.median / b.median);
    }
}

// Fills both files with the same 100,000 rows of business b100k, then times reading them all back.
// Neither a backend nor the sync engine is initialized here.
void readFigures(const QString& home)
{
    QDir().mkpath(home);
    AppContext context(home);
    QCoro::waitFor(OfflineDatabase::instance().database());
    QCoro::waitFor(ConnectivityService::instance().initialize());
    RawFile raw(home + "/raw.db");
    RawWriter rawWriter(raw);
    // The rows as a pull leaves them: synced, no queue entries.
    {
        SqliteConnection& c = OfflineDatabase::instance().connection();
        SqliteTransaction tx(c);
        RowWriter writer(c, QStringLiteral("customers"));
        for (int i = 0; i < kReadRows; ++i) {
            QVariantMap row = customerRow(QStringLiteral("b100k"), i);
            row.insert(QStringLiteral("id"), QStringLiteral("r%1").arg(i));
            row.insert(sync_columns::kStatus, QStringLiteral("synced"));
            row.insert(sync_columns::kUpdated, utcNowText());
            // keys() and values() of a QMap both come in key order, so column and value stay
            // paired.
            writer.replace(row.keys(), row.values());
        }
        tx.commit();
    }
    // The same ids, r0 to r99999. The rows queued next belong to business b1 and go to the
    // repository's file alone, so the filter on b100k keeps them out of both results.
    rawWriter.fill(QStringLiteral("b100k"), QStringLiteral("r"), 0, kReadRows);
    // A queue that is not empty, as in a shop that works on.
    seedQueued(QStringLiteral("customers"), QStringLiteral("b1"), QStringLiteral("q"), 0, 1000);
    // The NULL test is needed because NULL != 'pending_delete' is not true in SQL, and a row
    // without a status would drop out.
    sqlite3_stmt* select =
        raw.prepare("SELECT * FROM customers WHERE business_id = ? AND (_sync_status IS NULL OR _sync_status != 'pending_delete')");
    qsizetype repoCount = 0, rawCount = 0;
    // Only the row count leaves the timed lambda. The result is a temporary released inside it, so
    // letting go of the rows is timed on both sides. The counts printed are those of the last
    // round.
    auto [rawRounds, repoRounds] = runAlternating(
        kReadRounds, [&](Rounds& r) { r.time("read", [&] { rawCount = rawSelect(select, "b100k").rows.size(); }); },
        [&](Rounds& r) { r.time("read", [&] { repoCount = QCoro::waitFor(OfflineRepository::instance().getAll("customers", "b100k")).size(); }); });
    const Spread s = repoRounds.spread("read"), b = rawRounds.spread("read");
    std::printf("\ngetAll of %lld rows: %s vs raw select copied into value lists (%lld rows) %s: %.2fx (goal \u2264 1.2\u00D7)\n",
                static_cast<long long>(repoCount), describe(s).c_str(), static_cast<long long>(rawCount), describe(b).c_str(),
                s.median / b.median);
}

} // namespace

// Plugins and synced tables are registered before the first AppContext is built. The three runs
// then follow one another, each with its own AppContext that ends with its function.
int main(int argc, char** argv)
{
    tv::readLocalTimeZoneOnce();
    QCoreApplication app(argc, argv);
    // Line buffering lets each figure appear as soon as it is ready, even when the output goes to
    // a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::installFakePlugins();
    registerSyncedTables();
    // Files on the machine's disk, not a memory file system, as the application's.
    QTemporaryDir home(QDir::homePath() + "/.cache/talvoro-bench-XXXXXX");
    std::printf("%d writes per round, %d rounds; raw and repository take turns\n", kWritesPerRound, kWriteRounds);
    // Separate subdirectories keep the rows and queue of one run out of the next, which counts on
    // starting with an empty queue.
    writeFigures("no backend", home.path() + "/offline", std::nullopt);
    writeFigures("backend unreachable", home.path() + "/unreachable", deadPort());
    readFigures(home.path() + "/read");
    // Cleared once the contexts of all three runs are gone and while the QCoreApplication still
    // exists.
    PluginRegistry::instance().clear();
    return 0;
}
