// A data file with damaged pages is noticed at start: the application says so, writes nothing more
// into it, and a fresh start keeps the damaged file beside the new one, byte for byte.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "support/damaged_file.h"
#include "support/test_app.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>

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
    enum class Asking { connectionWhileChecking, twoWaitingAtOnce, oneAfterTheOther };
    const struct {
        const char* name;
        bool damaged;
        Asking asking;
    } cases[] = {
        {"sound, a synchronous open while the check runs", false, Asking::connectionWhileChecking},
        {"damaged, a synchronous open while the check runs", true, Asking::connectionWhileChecking},
        {"sound, two opens waiting at once", false, Asking::twoWaitingAtOnce},
        {"damaged, two opens waiting at once", true, Asking::twoWaitingAtOnce},
        {"sound, the check awaited before the synchronous open", false, Asking::oneAfterTheOther},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startWith(c.damaged);
        auto& database = OfflineDatabase::instance();
        // Started, not awaited: the check is on a pool thread when the next caller comes.
        QCoro::Task<SqliteConnection*> first = database.database();
        SqliteConnection* other = nullptr;
        switch (c.asking) {
        case Asking::connectionWhileChecking: other = &database.connection(); break;
        case Asking::twoWaitingAtOnce: other = test::run(database.database()); break;
        case Asking::oneAfterTheOther: break;
        }
        SqliteConnection* opened = test::run(std::move(first));
        if (c.asking == Asking::oneAfterTheOther)
            other = &database.connection();
        EXPECT_EQ(opened, other);
        EXPECT_EQ(database.fileChecksRun(), 1);
        EXPECT_EQ(database.isDamaged(), c.damaged);
        EXPECT_EQ(database.isPersistent(), !c.damaged);
        if (!c.damaged)
            EXPECT_EQ(database.connection().scalar("SELECT name FROM customers WHERE id = 'c1'").toString(), "Ali");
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

} // namespace
} // namespace tv
