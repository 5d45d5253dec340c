// The tax-authority profile is the shop's: what counter A saves reaches the backend and a second
// counter's first load, while the bearer token stays on the PC it was entered on.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/tax_authority/state/fbr_settings_notifier.h"
#include "support/two_counter_test.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Follows a tax profile from counter A's notifier to the backend row, then into counter B's
// notifier and local database. The helpers work on whichever counter is current, so the same calls
// serve A before openCounterB() and B after it. This token is a distinctive text, so the test can
// search the backend's answer for it.
const QString kFlowToken = QStringLiteral("tok-flow-SECRET-5521");

class FbrSettingsTwoCounterTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("fbrsettings", "Madina General Store");
    }
    // Waits until nothing is unsynced, so that reads of the backend see the pushed rows. A failed
    // assertion here leaves only this helper, and the calling test continues.
    void push()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
    }
    // Waits for loading to end but does not promise a profile, so callers check current() before
    // dereferencing it. The reference belongs to the current counter and must be fetched again
    // after a switch.
    static FbrSettingsNotifier& loaded()
    {
        FbrSettingsNotifier& s = fbrSettingsProvider();
        EXPECT_TRUE(test::waitUntil([&s] { return !s.isLoading(); }));
        return s;
    }
    QJsonArray backendRows()
    {
        // Asks the backend directly, bypassing the local database. A failed request is recorded
        // and yields an empty array, which the row count check in the test then catches.
        const auto rows = test::run(BackendClient::instance().from("fbr_settings").select().eq("business_id", business).execute());
        EXPECT_TRUE(rows.ok()) << rows.errorText().toStdString();
        return rows.value.value_or(QJsonArray());
    }
};

TEST_F(FbrSettingsTwoCounterTest, ASavedProfileReachesTheSecondCounterWithoutTheToken)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    FbrSettingsNotifier& onA = loaded();
    ASSERT_TRUE(onA.current());
    // Edits a copy of the loaded profile, so fields not touched here are saved with the values
    // they had.
    FbrSettingsModel p = *onA.current();
    p.ntn = "7249182-4";
    p.strn = "32-77-8761-234-51";
    p.mallLocation = true;
    ASSERT_TRUE(test::run(onA.saveSettings(p)));
    ASSERT_TRUE(test::run(onA.activateProduction(kFlowToken, "123456")));
    push();

    const QJsonArray rows = backendRows();
    // Two saves must still end in one row. Its id has to equal the one computed from the business
    // alone, so a randomly made id would fail the next check.
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject row = rows.first().toObject();
    EXPECT_EQ(row.value("id").toString(), FbrSettingsModel::defaultForBusiness(business).id);
    EXPECT_EQ(row.value("pos_id").toString(), "123456");
    EXPECT_EQ(row.value("environment").toString(), "production");
    EXPECT_FALSE(row.contains("auth_token")) << "the backend keeps no token column";
    // Searches the whole row, so the token is also found if it slipped into some other column.
    EXPECT_FALSE(QJsonDocument(row).toJson().contains(kFlowToken.toUtf8()));

    // Counter B is another PC: its keyring holds nothing of A's.
    test::fakeSecureStorage().values.remove(FbrSettingsNotifier::tokenKey(business));
    // Has to follow the removal above: both counters share one fake keyring in this process, and B
    // would otherwise find A's token.
    openCounterB();
    FbrSettingsNotifier& onB = loaded();
    ASSERT_TRUE(onB.current());
    EXPECT_EQ(onB.current()->ntn, "7249182-4");
    EXPECT_EQ(onB.current()->strn, "32-77-8761-234-51");
    EXPECT_TRUE(onB.current()->mallLocation);
    EXPECT_EQ(onB.current()->posId, "123456");
    EXPECT_TRUE(onB.current()->isProductionAuthorized);
    EXPECT_TRUE(onB.current()->isEnabled);
    EXPECT_TRUE(onB.current()->authToken.isEmpty()) << "the token is entered on each PC that reports";
    SqliteConnection& dbB = OfflineDatabase::instance().connection();
    EXPECT_EQ(dbB.scalar("SELECT pos_id FROM fbr_settings WHERE business_id = ?", {business}).toString(), "123456")
        << "counter B keeps the shop's profile locally";
    // The local table does have a token column, and on B it must hold NULL.
    EXPECT_TRUE(dbB.scalar("SELECT auth_token FROM fbr_settings WHERE business_id = ?", {business}).isNull());

    // B's own first write goes up without undoing A's profile.
    push();
    // Fetched again because the earlier row was read before B pushed.
    const QJsonObject after = backendRows().first().toObject();
    EXPECT_EQ(after.value("pos_id").toString(), "123456");
    EXPECT_TRUE(after.value("is_production_authorized").toBool());
}

} // namespace
} // namespace tv
