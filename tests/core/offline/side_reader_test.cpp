// A side reader's reads run off the window's thread on one connection it keeps from read to read,
// lets go when asked and closes before the window's connection; a read that fails says why, and
// one no longer wanted says it stopped and nothing else.
#include "core/offline/side_reader.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"
#include "support/test_app.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <thread>

namespace tv {
namespace {

class SideReaderTest : public test::AppTest {
protected:
    // Whether the connection the reader reads on has the scratch table an earlier read made.
    static bool seesScratch(SqliteConnection& c) { return c.scalar("SELECT count(*) FROM sqlite_temp_master WHERE name = 'side_scratch'").toInt() == 1; }
    bool readerSeesScratch(SideReader& reader)
    {
        bool seen = false;
        const SideReader::Outcome out = test::run(reader.run([&seen](SqliteConnection& c) { seen = seesScratch(c); }));
        EXPECT_TRUE(out.ok());
        return seen;
    }
};

TEST_F(SideReaderTest, ReadsShareOneKeptConnectionOffTheWindowsThreadUntilItIsLetGo)
{
    test::run(OfflineDatabase::instance().database());
    SideReader reader(context(), QStringLiteral("side reader test"));
    EXPECT_FALSE(reader.holdsConnection()) << "opened before any read";
    std::atomic<QThread*> ranOn{nullptr};
    const SideReader::Outcome made = test::run(reader.run([&ranOn](SqliteConnection& c) {
        ranOn = QThread::currentThread();
        c.exec("CREATE TEMP TABLE side_scratch (x)");
    }));
    ASSERT_TRUE(made.ok()) << made.error.value_or(QString()).toStdString();
    EXPECT_NE(ranOn.load(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(reader.holdsConnection());
    EXPECT_TRUE(readerSeesScratch(reader)) << "the next read opened a connection of its own";
    EXPECT_FALSE(seesScratch(OfflineDatabase::instance().connection())) << "the reads ran on the window's connection";

    reader.release();
    EXPECT_TRUE(test::waitUntil([&] { return !reader.holdsConnection(); })) << "the connection was not let go";
    EXPECT_FALSE(readerSeesScratch(reader)) << "the connection let go was read on again";
    EXPECT_TRUE(reader.holdsConnection()) << "a read after the release opens one again";
}

// A reader that lets its pages go keeps its connection (schema, statements) but no page cache
// between reads; one that keeps them finds them at the next read.
TEST_F(SideReaderTest, PagesAreKeptBetweenReadsOnlyWhenAsked)
{
    test::run(OfflineDatabase::instance().database());
    SqliteConnection& window = OfflineDatabase::instance().connection();
    window.exec("CREATE TABLE side_pages (x TEXT)");
    window.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) INSERT INTO side_pages SELECT printf('%0200d', i) FROM n");
    const auto cacheUsed = [](SqliteConnection& c) {
        int used = 0, highest = 0;
        sqlite3_db_status(c.raw(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
        return used;
    };
    for (const SideReader::Pages pages : {SideReader::Pages::Kept, SideReader::Pages::LetGo}) {
        SCOPED_TRACE(pages == SideReader::Pages::Kept ? "kept" : "let go");
        SideReader reader(context(), QStringLiteral("side reader test"), pages);
        int afterRead = 0;
        ASSERT_TRUE(test::run(reader.run([&](SqliteConnection& c) {
            (void)c.scalar("SELECT count(*) FROM side_pages WHERE x LIKE '%7%'");
            afterRead = cacheUsed(c);
        })).ok());
        int atNextRead = 0;
        ASSERT_TRUE(test::run(reader.run([&](SqliteConnection& c) { atNextRead = cacheUsed(c); })).ok());
        EXPECT_GT(afterRead, 400 * 1024) << "the read did not go through the cache";
        if (pages == SideReader::Pages::Kept)
            EXPECT_GE(atNextRead, afterRead) << "the pages were let go";
        else
            EXPECT_LT(atNextRead, afterRead / 4) << "the pages stayed after the read";
        EXPECT_TRUE(reader.holdsConnection());
    }
}

// What a read comes back with, alone and through side_read::onSide.
TEST_F(SideReaderTest, AFailedReadSaysWhyAndOneNoLongerWantedOnlyThatItStopped)
{
    const struct Case {
        const char* name;
        bool fails;
        bool wanted;
        bool stopped;
        std::optional<QString> error;
        // onSide's outcome: its value, or its error text.
        std::optional<int> value;
        QString said;
        bool logged;
    } cases[] = {
        {"read to its end", false, true, false, std::nullopt, 7, {}, false},
        {"failed", true, true, false, QStringLiteral("disk I/O error"), std::nullopt, QStringLiteral("The test's rows could not be read: disk I/O error"), true},
        {"failed once no longer wanted", true, false, true, std::nullopt, std::nullopt, QStringLiteral("The test's rows could not be read"), false},
    };
    test::run(OfflineDatabase::instance().database());
    SideReader reader(context(), QStringLiteral("side reader test"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SideReader::Wanted wanted = [c] { return c.wanted; };
        const std::function<int(SqliteConnection&)> read = [c](SqliteConnection& conn) {
            if (c.fails)
                throw SqliteError("disk I/O error");
            return conn.scalar("SELECT 7").toInt();
        };
        const SideReader::Outcome out = test::run(reader.run([read](SqliteConnection& conn) { (void)read(conn); }, wanted));
        EXPECT_EQ(out.stopped, c.stopped);
        EXPECT_EQ(out.error, c.error);
        EXPECT_EQ(out.ok(), !c.fails);

        notice_log::clear();
        const QueryOutcome<int> said =
            test::run(side_read::onSide<int>(reader, QStringLiteral("Test rows"), QStringLiteral("The test's rows could not be read"), read, wanted));
        EXPECT_EQ(said.value, c.value);
        EXPECT_EQ(said.error, c.said);
        EXPECT_EQ(!notice_log::withPrefix(QStringLiteral("Test rows error: ")).isEmpty(), c.logged);
    }
}

// The connection that closes last folds the log into the file; the window's connection takes the
// file's stamp as it closes, so a side connection closing after it would change the file behind
// that stamp and the next start would check every page again. A read still running when the
// reader ends is let finish first.
TEST_F(SideReaderTest, ItsEndClosesTheConnectionBeforeTheWindowsOne)
{
    // A start that checked the file, so the next one checks only a file that changed since.
    restartApp();
    test::run(OfflineDatabase::instance().database());
    OfflineDatabase::instance().connection().run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c1', 'b1', 'Ali', '0300')");
    auto reader = std::make_unique<SideReader>(context(), QStringLiteral("side reader test"));
    ASSERT_TRUE(test::run(reader->run([](SqliteConnection& c) { (void)c.scalar("SELECT count(*) FROM customers"); })).ok());
    // A read running as the reader ends, let go from another thread a little later.
    auto held = std::make_shared<QSemaphore>();
    auto entered = std::make_shared<QSemaphore>();
    QCoro::Task<SideReader::Outcome> running = reader->run([held, entered](SqliteConnection& c) {
        entered->release();
        held->acquire();
        (void)c.scalar("SELECT count(*) FROM customers");
    });
    ASSERT_TRUE(test::waitUntil([&] { return entered->available() > 0; }));
    std::thread letGo([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        held->release();
    });
    const int open = SideReader::connectionsOpen();
    reader.reset();
    EXPECT_EQ(SideReader::connectionsOpen(), open - 1) << "the reader's end left its connection open";
    letGo.join();
    EXPECT_TRUE(test::run(std::move(running)).ok());

    restartApp();
    test::run(OfflineDatabase::instance().database());
    EXPECT_EQ(OfflineDatabase::instance().fileChecksRun(), 0) << "the file changed after the window's connection closed";
}

} // namespace
} // namespace tv
