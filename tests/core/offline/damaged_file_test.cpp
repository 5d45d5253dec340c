// A data file with damaged pages is noticed at start: the application says so, writes nothing more
// into it, and a fresh start keeps the damaged file beside the new one, byte for byte.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/preferences.h"
#include "support/damaged_file.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sqlite3.h>

namespace tv {
namespace {

class DamagedFileTest : public test::AppTest {
protected:
    QString file() const { return home() + "/talvoro_offline.db"; }
    QByteArray digest(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
    void damage() { startWith(true); }
    // A start on a file written before it: damaged, or sound with a customer in it.
    void startWith(bool damaged)
    {
        m_context.reset();
        test::settle();
        QFile::remove(file());
        if (damaged)
            ASSERT_TRUE(test::writeDamagedDataFile(file()));
        else
            OfflineDatabase::openFile(file())->run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c1', 'b1', 'Ali', '0300')");
        m_context = std::make_unique<AppContext>(home());
    }
};

// However the first callers come (one on the window's thread while the check started off it
// still runs, two that both wait, one after the other), the file's pages are checked once per
// open and what that one check found decides.
TEST_F(DamagedFileTest, TheFileIsCheckedOncePerOpenWhoeverAsksFirst)
{
    enum class Asking { connectionWhileChecking, twoWaitingAtOnce, oneAfterTheOther, repositoryReadWhileChecking };
    const struct {
        const char* name;
        bool damaged;
        Asking asking;
        // Opens made on the caller's thread, waiting there for the check, at most: only a
        // synchronous connection() asked for before the file is open makes one (none when the
        // check on the pool was already done as the first caller awaited it).
        int synchronousOpens;
    } cases[] = {
        {"sound, a synchronous open while the check runs", false, Asking::connectionWhileChecking, 1},
        {"damaged, a synchronous open while the check runs", true, Asking::connectionWhileChecking, 1},
        {"sound, two opens waiting at once", false, Asking::twoWaitingAtOnce, 0},
        {"damaged, two opens waiting at once", true, Asking::twoWaitingAtOnce, 0},
        {"sound, the check awaited before the synchronous open", false, Asking::oneAfterTheOther, 0},
        {"sound, a repository read while the check runs", false, Asking::repositoryReadWhileChecking, 0},
        {"damaged, a repository read while the check runs", true, Asking::repositoryReadWhileChecking, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.damaged);
        auto& database = OfflineDatabase::instance();
        // Started, not awaited: the check is on a pool thread when the next caller comes.
        QCoro::Task<SqliteConnection*> first = database.database();
        SqliteConnection* other = nullptr;
        std::optional<QVariantMap> read;
        switch (c.asking) {
        case Asking::connectionWhileChecking: other = &database.connection(); break;
        case Asking::twoWaitingAtOnce: other = test::run(database.database()); break;
        case Asking::oneAfterTheOther: break;
        case Asking::repositoryReadWhileChecking: read = test::run(OfflineRepository::instance().getById("customers", "c1")); break;
        }
        SqliteConnection* opened = test::run(std::move(first));
        if (c.asking == Asking::oneAfterTheOther || c.asking == Asking::repositoryReadWhileChecking)
            other = &database.connection();
        EXPECT_EQ(opened, other);
        EXPECT_EQ(database.fileChecksRun(), 1);
        EXPECT_LE(database.synchronousOpens(), c.synchronousOpens);
        EXPECT_EQ(database.isDamaged(), c.damaged);
        EXPECT_EQ(database.isPersistent(), !c.damaged);
        if (!c.damaged)
            EXPECT_EQ(database.connection().scalar("SELECT name FROM customers WHERE id = 'c1'").toString(), "Ali");
        if (c.asking == Asking::repositoryReadWhileChecking)
            EXPECT_EQ(read ? read->value("name").toString() : QString(), c.damaged ? "" : "Ali") << "read from the file only when it is sound";
    }
}

TEST_F(DamagedFileTest, ADamagedFileIsSaidKeptAsItIsAndAFreshStartKeepsItBeside)
{
    damage();
    const QByteArray before = digest(file());
    auto& database = OfflineDatabase::instance();
    database.connection();
    EXPECT_TRUE(database.isDamaged());
    EXPECT_FALSE(database.isPersistent());
    EXPECT_TRUE(database.warning().startsWith("Changes are not being saved: the data file is damaged")) << database.warning().toStdString();
    // Work goes on in memory; the file itself takes nothing.
    EXPECT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", "new", {{"business_id", "b1"}, {"name", "Ali"}, {"phone_number", "0300"}})) ==
                false)
        << "a write is not reported as kept";
    EXPECT_EQ(digest(file()), before);

    const std::optional<QString> kept = database.startFresh();
    ASSERT_TRUE(kept.has_value());
    EXPECT_TRUE(kept->startsWith("talvoro_offline.damaged-")) << kept->toStdString();
    EXPECT_EQ(digest(home() + "/" + *kept), before) << "the damaged file is kept byte for byte";
    EXPECT_TRUE(database.isPersistent());
    EXPECT_FALSE(database.isDamaged());
    EXPECT_TRUE(database.warning().isEmpty());
    EXPECT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", "new", {{"business_id", "b1"}, {"name", "Ali"}, {"phone_number", "0300"}})));
    EXPECT_EQ(database.connection().scalar("PRAGMA quick_check").toString(), "ok");

    // A sound file is used as it is, and a fresh start has nothing to do.
    restartApp();
    OfflineDatabase::instance().connection();
    EXPECT_TRUE(OfflineDatabase::instance().isPersistent());
    EXPECT_FALSE(OfflineDatabase::instance().startFresh().has_value());
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT name FROM customers WHERE id = 'new'").toString(), "Ali");
}

// A file the last run closed cleanly and nothing has written since is not read through again at
// open; one that run did not close, one written since (into the file or only into its log), one
// last checked a week ago and one damaged since are.
TEST_F(DamagedFileTest, TheFileIsCheckedAtOpenWhenSomethingCouldHaveDamagedIt)
{
    enum class Since { nothing, runCutOff, writtenElsewhere, leftInItsLog, aWeek, damaged };
    const struct {
        const char* name;
        Since since;
        int checks;
    } cases[] = {
        {"closed cleanly, nothing since", Since::nothing, 0},
        {"the last run cut off before its close", Since::runCutOff, 1},
        {"written by another program since its close", Since::writtenElsewhere, 1},
        {"written since its close by a program that left its log unmerged", Since::leftInItsLog, 1},
        {"closed cleanly, last checked a week ago", Since::aWeek, 1},
        {"damaged since its close", Since::damaged, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeClock clock;
        startWith(false);
        test::run(OfflineDatabase::instance().database());
        EXPECT_EQ(OfflineDatabase::instance().fileChecksRun(), 1) << "a file no run of the application closed is checked";
        m_context.reset();
        test::settle();
        // A write after the close is told by the file's time only once the clock has moved on.
        const QDateTime closed = QFileInfo(file()).lastModified();
        ASSERT_TRUE(test::waitUntil([&] { return QDateTime::currentDateTime() > closed.addMSecs(20); }));
        switch (c.since) {
        case Since::nothing: break;
        case Since::runCutOff: break;
        case Since::writtenElsewhere:
            OfflineDatabase::openFile(file())->run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c2', 'b1', 'Khalid', '0301')");
            break;
        case Since::leftInItsLog: {
            // Its rows are in the log alone: the file's own size and time are as the close left them.
            std::unique_ptr<SqliteConnection> other = OfflineDatabase::openFile(file());
            sqlite3_db_config(other->raw(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            other->run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c2', 'b1', 'Khalid', '0301')");
            other.reset();
            ASSERT_GT(QFileInfo(file() + "-wal").size(), 0);
            break;
        }
        case Since::aWeek: clock.advance(std::chrono::days(7)); break;
        case Since::damaged:
            QFile::remove(file());
            ASSERT_TRUE(test::writeDamagedDataFile(file()));
            break;
        }
        m_context = std::make_unique<AppContext>(home());
        // What a run cut off leaves: the mark that the file is open, never taken away by a close.
        if (c.since == Since::runCutOff)
            m_context->preferences().setValue("offline/open_since", "2026-01-15T10:00:00.000000Z");
        test::run(OfflineDatabase::instance().database());
        EXPECT_EQ(OfflineDatabase::instance().fileChecksRun(), c.checks);
        EXPECT_EQ(OfflineDatabase::instance().isDamaged(), c.since == Since::damaged);
    }
}

} // namespace
} // namespace tv
