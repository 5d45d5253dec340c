// The data folder holds the shop's whole book: the folder, the database with SQLite's side files
// and the preferences are this user's alone, when made fresh and when an older start left them
// open to every user of the PC.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace {

// As root the folder stays passable (never listable) for the postgres user of the shop server.
const char* const kFolderMode = ::geteuid() == 0 ? "711" : "700";
const QStringList kFiles{"preferences.ini", "talvoro_offline.db", "talvoro_offline.db-wal", "talvoro_offline.db-shm"};

// In octal, as chmod takes it; "missing" for no file.
std::string modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return "missing";
    return QString::number(st.st_mode & 07777, 8).toStdString();
}

class DataFolderTest : public test::AppTest {
protected:
    // Everything a running counter has in its folder: preferences written, the database open.
    static void use(AppContext& device)
    {
        ASSERT_TRUE(device.preferences().setValue("app_theme_mode", "dark"));
        // Its first open writes the tables: SQLite's side files are there while it stays open.
        device.service<OfflineDatabase>().connection();
    }

    static void expectOwnerOnly(const QString& shop)
    {
        EXPECT_EQ(modeOf(shop), kFolderMode) << "the folder";
        for (const QString& name : kFiles) {
            EXPECT_EQ(modeOf(shop + "/" + name), "600") << name.toStdString();
        }
    }
};

TEST_F(DataFolderTest, AFreshFolderAndItsFilesAreOwnerOnlyWhateverTheUmask)
{
    // The widest umask: what the files end up with is what the code set.
    const mode_t before = ::umask(0);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    const QString shop = home() + "/fresh shop";
    AppContext device(shop);
    use(device);
    expectOwnerOnly(shop);
}

TEST_F(DataFolderTest, AFolderOpenToOthersIsTightenedAtStartAndSaidOnce)
{
    const QString shop = home() + "/open shop";
    auto first = std::make_unique<AppContext>(shop);
    use(*first);
    // Another counter's connection keeps SQLite's side files while this one starts again.
    SqliteConnection other(shop + "/talvoro_offline.db");
    other.query("SELECT count(*) FROM _sync_queue");
    first.reset();
    ASSERT_EQ(::chmod(QFile::encodeName(shop).constData(), 0755), 0);
    for (const QString& name : kFiles)
        ASSERT_EQ(::chmod(QFile::encodeName(shop + "/" + name).constData(), 0644), 0) << name.toStdString();
    ASSERT_EQ(modeOf(shop + "/talvoro_offline.db-wal"), "644");

    notice_log::clear();
    AppContext again(shop);
    expectOwnerOnly(shop);
    const QStringList said = notice_log::withPrefix("Data folder notice: ");
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    for (const QString& name : QStringList{shop} + kFiles)
        EXPECT_TRUE(said.first().contains(name)) << name.toStdString();
    use(again);
    EXPECT_EQ(again.preferences().getString("app_theme_mode"), "dark") << "the book is still there";

    notice_log::clear();
    AppContext third(shop);
    EXPECT_TRUE(notice_log::withPrefix("Data folder notice: ").isEmpty()) << "nothing to tighten, nothing said";
}

} // namespace
} // namespace tv
