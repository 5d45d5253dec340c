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
    void damage()
    {
        m_context.reset();
        test::settle();
        QFile::remove(file());
        ASSERT_TRUE(test::writeDamagedDataFile(file()));
        m_context = std::make_unique<AppContext>(home());
    }
};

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
