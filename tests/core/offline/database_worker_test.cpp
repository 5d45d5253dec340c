// A job on the database worker gives the memory it freed back to the system when it ends: a read
// of a big book would otherwise leave its pages and rows with the process for the rest of the run.
// The worker's connection, kept between jobs, follows what other connections did to the layout,
// holds no lock after a job that failed mid-transaction, and is let go before its file is closed.
#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/remote_merge.h"
#include "core/offline/sqlite_connection.h"
#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>

#include <stdexcept>

#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

namespace tv {
namespace {

// The process's resident memory in kB.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

class DatabaseWorkerTest : public test::AppTest {};

TEST_F(DatabaseWorkerTest, AJobsFreedMemoryGoesBackWhenItEnds)
{
    auto& database = OfflineDatabase::instance();
    test::run(database.database());
    // About 100 MB of small rows, a few of them kept past the job, as a read's answer outlives
    // its scratch: the kept ones are spread out, so none of the freed memory lies at a heap's end.
    constexpr int kRows = 200'000;
    constexpr int kRowBytes = 512;
    auto kept = std::make_shared<std::vector<std::unique_ptr<char[]>>>();
    const long before = residentKb();
    ASSERT_GT(before, 0);
    test::run(DatabaseWorker::run(database, [kept](SqliteConnection&) {
        std::vector<std::unique_ptr<char[]>> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            rows.emplace_back(new char[kRowBytes]);
            std::memset(rows.back().get(), 1, kRowBytes);
        }
        for (int i = 0; i < kRows; i += 256)
            kept->push_back(std::move(rows[i]));
        return 0;
    }));
    const long grown = residentKb() - before;
    EXPECT_LT(grown, 40 * 1024) << "kB the job's freed rows still hold after it ended: " << grown;
    EXPECT_EQ(kept->size(), std::size_t(kRows / 256 + 1));
}

// A layout changed on the window's connection between two worker jobs is the one the second job
// sees: a pulled value of a column added since is stored, not dropped for an old column list.
TEST_F(DatabaseWorkerTest, AJobSeesTheLayoutAnotherConnectionChangedSinceTheLastJob)
{
    struct Case {
        const char* name;
        const char* change;
    };
    const Case cases[] = {
        {"a column added", "ALTER TABLE worker_probe ADD COLUMN note TEXT"},
        {"the table made again", "DROP TABLE worker_probe; CREATE TABLE worker_probe (id TEXT PRIMARY KEY, business_id TEXT, note TEXT, "
                                 "_sync_status TEXT, _local_updated_at TEXT)"},
    };
    auto& database = OfflineDatabase::instance();
    test::run(database.database());
    SqliteConnection& gui = database.connection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui.exec("DROP TABLE IF EXISTS worker_probe");
        gui.exec("CREATE TABLE worker_probe (id TEXT PRIMARY KEY, business_id TEXT, _sync_status TEXT, _local_updated_at TEXT)");
        // The worker learns the old layout first.
        const int before = test::run(DatabaseWorker::run(database, [](SqliteConnection& w) { return int(w.columns("worker_probe").size()); }));
        EXPECT_EQ(before, 4);
        gui.exec(c.change);
        RemoteRows remote;
        remote.table = QStringLiteral("worker_probe");
        remote.rows.append(QJsonObject{{"id", "p1"}, {"business_id", "b1"}, {"note", "Ali's order"}});
        remote.stamp = mergeStamp();
        const MergeOutcome merged = test::run(DatabaseWorker::merge(database, remote));
        EXPECT_EQ(merged.stored, 1);
        EXPECT_EQ(gui.scalar("SELECT note FROM worker_probe WHERE id = 'p1'").toString(), "Ali's order");
    }
}

// A job that failed between its BEGIN and its end leaves the file free for the window's writes
// and for the next job, and what it wrote is gone.
TEST_F(DatabaseWorkerTest, AJobThatFailedInsideItsTransactionLeavesNoLockBehind)
{
    auto& database = OfflineDatabase::instance();
    test::run(database.database());
    SqliteConnection& gui = database.connection();
    gui.exec("CREATE TABLE worker_probe (id TEXT PRIMARY KEY)");
    EXPECT_THROW(test::run(DatabaseWorker::run(database,
                                               [](SqliteConnection& w) -> int {
                                                   w.exec("BEGIN IMMEDIATE");
                                                   w.run("INSERT INTO worker_probe (id) VALUES ('half')");
                                                   throw std::runtime_error("the job failed");
                                               })),
                 std::runtime_error);
    // Held, the lock would make this wait out the busy timeout and fail.
    EXPECT_NO_THROW(gui.run("INSERT INTO worker_probe (id) VALUES ('window')"));
    const int seen = test::run(DatabaseWorker::run(database, [](SqliteConnection& w) {
        w.run("INSERT INTO worker_probe (id) VALUES ('next')");
        return w.scalar("SELECT count(*) FROM worker_probe").toInt();
    }));
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(gui.scalar("SELECT count(*) FROM worker_probe WHERE id = 'half'").toInt(), 0);
}

// After a worker job wrote, the file closes cleanly: its log is folded in and gone, and the next
// start finds the file as the close left it (no check of its pages).
TEST_F(DatabaseWorkerTest, TheWorkersConnectionIsLetGoBeforeTheFileCloses)
{
    auto& database = OfflineDatabase::instance();
    test::run(database.database());
    const QString file = database.filePath();
    test::run(DatabaseWorker::run(database, [](SqliteConnection& w) {
        return w.run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c1', 'b1', 'Ali', '0300')");
    }));
    m_context.reset();
    test::settle();
    EXPECT_FALSE(QFile::exists(file + "-wal")) << "the log is folded in by the file's last close";
    m_context = std::make_unique<AppContext>(home());
    SqliteConnection& c = OfflineDatabase::instance().connection();
    EXPECT_EQ(OfflineDatabase::instance().fileChecksRun(), 0) << "a file closed cleanly is not read through again";
    EXPECT_EQ(c.scalar("SELECT name FROM customers WHERE id = 'c1'").toString(), "Ali");
    // The new context's jobs run on its own file too.
    EXPECT_EQ(test::run(DatabaseWorker::run(OfflineDatabase::instance(), [](SqliteConnection& w) { return w.scalar("SELECT count(*) FROM customers").toInt(); })), 1);
}

// Two databases open in one process (two devices of a test) each get their jobs on their own file.
TEST_F(DatabaseWorkerTest, EachDatabasesJobsRunOnItsOwnFile)
{
    OfflineDatabase& first = OfflineDatabase::instance();
    test::run(first.database());
    QTemporaryDir otherHome;
    ASSERT_TRUE(otherHome.isValid());
    AppContext other(otherHome.path());
    OfflineDatabase& second = other.service<OfflineDatabase>();
    test::run(second.database());
    const auto insert = [](const char* id) {
        return [id](SqliteConnection& w) { return w.run("INSERT INTO customers (id, business_id, name, phone_number) VALUES (?, 'b1', 'Ali', '0300')", {QString::fromLatin1(id)}); };
    };
    for (int round = 0; round < 2; ++round) {
        test::run(DatabaseWorker::run(first, insert(round == 0 ? "first-a" : "first-b")));
        test::run(DatabaseWorker::run(second, insert(round == 0 ? "second-a" : "second-b")));
    }
    EXPECT_EQ(first.connection().scalar("SELECT group_concat(id, ' ') FROM (SELECT id FROM customers ORDER BY id)").toString(), "first-a first-b");
    EXPECT_EQ(second.connection().scalar("SELECT group_concat(id, ' ') FROM (SELECT id FROM customers ORDER BY id)").toString(), "second-a second-b");
}

} // namespace
} // namespace tv
