// While the data file cannot be used, the in-memory stand-in takes no writes: a write reported not
// saved is nowhere to be read back, and the user is told why in their own language and what to do.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "l10n/app_locale.h"
#include "l10n/translate.h"
#include "support/damaged_file.h"
#include "support/test_app.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <functional>

namespace tv {
namespace {

class UnkeptWritesTest : public test::AppTest {
protected:
    QString file() const { return home() + "/talvoro_offline.db"; }
    // The next start finds the file as `spoil` leaves it.
    void startWith(const std::function<bool(const QString&)>& spoil)
    {
        m_context.reset();
        test::settle();
        QFile::remove(file());
        ASSERT_TRUE(spoil(file()));
        m_context = std::make_unique<AppContext>(home());
    }
};

TEST_F(UnkeptWritesTest, EachFileThatCannotBeUsedTakesNoWritesAndSaysSoInEveryLanguage)
{
    struct Case {
        const char* label;
        std::function<bool(const QString&)> spoil;
        const char* says;
        bool offersFreshStart;
    } cases[] = {
        {"a damaged file", [](const QString& path) { return test::writeDamagedDataFile(path); }, "the data file is damaged and could not be opened", true},
        {"a newer file",
         [](const QString& path) {
             SqliteConnection newer(path);
             newer.setUserVersion(99);
             return true;
         },
         "written by a newer version of Talvoro", false},
        {"a folder where the file should be", [](const QString& path) { return QDir().mkpath(path); }, "Close Talvoro, check that its data folder can be written to", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        startWith(c.spoil);
        auto& database = OfflineDatabase::instance();
        SqliteConnection& memory = database.connection();
        ASSERT_FALSE(database.isPersistent());
        EXPECT_EQ(database.isDamaged(), c.offersFreshStart);
        const QString warning = database.warning();
        EXPECT_TRUE(warning.contains(QLatin1String(c.says))) << warning.toStdString();
        EXPECT_TRUE(warning.contains("nothing you enter now can be saved")) << warning.toStdString();
        for (const char* locale : {"ur", "ur_roman"}) {
            const QString said = translate(AppLocale::fromCode(QString::fromLatin1(locale)), warning);
            EXPECT_NE(said, warning) << locale;
            EXPECT_FALSE(said.contains("saved") || said.contains("file is")) << locale << ": " << said.toStdString();
        }

        // A write is refused where it would vanish, and reads show nothing of it.
        EXPECT_FALSE(test::run(OfflineRepository::instance().insertLocal("customers", "c-new", {{"business_id", "b1"}, {"name", "Ali"}, {"phone_number", "0300"}})));
        EXPECT_EQ(memory.scalar("SELECT COUNT(*) FROM customers WHERE id = 'c-new'").toInt(), 0);
        EXPECT_EQ(memory.scalar("SELECT COUNT(*) FROM _sync_queue").toInt(), 0) << "nothing waits to be sent either";
        EXPECT_THROW(memory.run("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('c-2', 'b1', 'Khalid', '0301')"), SqliteError)
            << "a writer outside the stores is refused as well";
        EXPECT_TRUE(memory.hasTable("invoices")) << "the screens still read the full layout";
    }
}

} // namespace
} // namespace tv
