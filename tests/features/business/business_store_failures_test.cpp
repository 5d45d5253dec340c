// A business added is answered as stored while this PC keeps it somewhere (its cache or its
// database with the queue); only when both refuse it is the answer no, with the reason. An edit
// is stored only once the database row holds it with its queued change: the cache alone is no edit.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "features/business/state/business_notifier.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

namespace tv {
namespace {

const QString kOwner = QStringLiteral("6a1f0c2d-9e8b-4d7a-b6c5-4f3e2d1c0b9a");

class BusinessStoreFailuresTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeSecureStorage().values.insert("user_session", QStringLiteral("{\"id\":\"%1\",\"full_name\":\"Ali Raza\"}").arg(kOwner));
        restartApp();
        ASSERT_TRUE(test::waitUntil([] { return !businessProvider().state().isLoading; }));
    }
    // The cache refuses writes, the local table is not there, or both.
    void breakStores(bool cache, bool database)
    {
        auto& failing = test::fakeSecureStorage().failingKeys;
        failing.clear();
        if (cache)
            failing.insert(BusinessNotifier::kCacheKey + u'_' + kOwner);
        auto& db = OfflineDatabase::instance().connection();
        const bool away = db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'businesses_away'").toInt() == 1;
        if (database && !away)
            db.run("ALTER TABLE businesses RENAME TO businesses_away");
        if (!database && away)
            db.run("ALTER TABLE businesses_away RENAME TO businesses");
    }
    QString error() { return businessProvider().state().errorMessage.value_or(QString()); }
};

TEST_F(BusinessStoreFailuresTest, AnAddOrEditStoredNowhereAnswersNo)
{
    struct Row {
        const char* what;
        bool cacheFails, databaseFails;
        bool stored;
        bool updated;
    };
    const Row rows[] = {
        {"both take it", false, false, true, true},
        {"only the database", true, false, true, true},
        {"only the cache", false, true, true, false},
        {"neither", true, true, false, false},
    };
    auto& store = businessProvider();
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        breakStores(false, false);
        const QString name = QStringLiteral("Madina Store %1").arg(++n);
        ASSERT_TRUE(test::run(store.addBusiness({.name = name}))) << error().toStdString();
        const QString id = *store.state().activeBusinessId;

        breakStores(row.cacheFails, row.databaseFails);
        EXPECT_EQ(test::run(store.updateBusiness(id, std::nullopt, {.name = name + " (Saddar)"})), row.updated) << error().toStdString();
        if (!row.updated) {
            // The list shows the business as it was.
            const auto listed = std::find_if(store.state().businesses.begin(), store.state().businesses.end(),
                                             [&](const Business& b) { return b.id == id; });
            ASSERT_NE(listed, store.state().businesses.end());
            EXPECT_EQ(listed->name, name);
            EXPECT_TRUE(error().startsWith("Failed to update: ")) << error().toStdString();
            EXPECT_TRUE(error().contains("could not be stored")) << error().toStdString();
        }
        EXPECT_EQ(test::run(store.addBusiness({.name = name + " Branch"})), row.stored) << error().toStdString();
        if (!row.stored) {
            EXPECT_TRUE(error().startsWith("Failed to add business: ")) << error().toStdString();
            EXPECT_TRUE(error().contains("could not be stored")) << error().toStdString();
        }
        EXPECT_FALSE(store.state().isLoading);
    }
    breakStores(false, false);
}

// A counter that may edit records (a cashier) is still no owner: the business profile stays as
// it was, here and in the queue, and the reason says so.
TEST_F(BusinessStoreFailuresTest, ACashierCounterChangesNoBusiness)
{
    auto& store = businessProvider();
    ASSERT_TRUE(test::run(store.addBusiness({.name = "Madina Store"}))) << error().toStdString();
    const QString id = *store.state().activeBusinessId;
    auto& db = OfflineDatabase::instance().connection();
    const int queued = db.scalar("SELECT count(*) FROM _sync_queue").toInt();

    DeviceSessionService::instance().setSession({{"role", "cashier"}, {"permission_level", 5}, {"is_active", true}});
    test::fakeSecureStorage().values.insert("is_sub_device", "true");
    ASSERT_TRUE(DeviceSessionService::instance().canEdit()) << "a cashier edits records";
    EXPECT_FALSE(BusinessNotifier::mayEditBusiness());
    EXPECT_FALSE(test::run(store.updateBusiness(id, QStringLiteral("https://cdn.example/new-logo.png"), {.name = "Cashier's Store"})));
    EXPECT_EQ(error(), BusinessNotifier::kEditRefused);
    EXPECT_EQ(store.state().activeBusiness()->name, "Madina Store");
    EXPECT_FALSE(store.state().activeBusiness()->logoUrl.has_value());
    EXPECT_EQ(db.scalar("SELECT name FROM businesses WHERE id = ?", {id}).toString(), "Madina Store");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM _sync_queue").toInt(), queued) << "nothing queued for upload";
    EXPECT_FALSE(store.state().isLoading);
}

} // namespace
} // namespace tv
