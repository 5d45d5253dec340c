// The counter's settings against the real backend: the newest copy wins whichever source holds
// it, the backend's row or this counter's own save.
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/sync_engine.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

class PosCounterDataFlowTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("counter", "Noor Store");
    }
    static void pushAll()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
    }
    void putBackendSettings(const QString& theme, const QDateTime& stamp)
    {
        PosSettingsModel row = PosSettingsModel::defaults(business);
        row.defaultTheme = theme;
        row.updatedAt = stamp;
        const auto done = test::run(BackendClient::instance().from("pos_settings").upsert(row.toJson(), "id", false).execute());
        ASSERT_TRUE(done.ok()) << done.errorText().toStdString();
    }
};

TEST_F(PosCounterDataFlowTest, TheNewestSettingsWinOverTheBackendRowAndTheOtherWayRound)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    PosSettingsModel edited = PosSettingsModel::defaults(business);
    edited.defaultTheme = "classic";
    ASSERT_TRUE(test::run(posSettingsProvider().saveSettings(edited)));
    pushAll();

    // An older copy in the backend (a counter that saved before, say) does not undo the save.
    putBackendSettings("stale", QDateTime::currentDateTime().addDays(-2));
    test::run(posSettingsProvider().loadSettings(true));
    EXPECT_EQ(posSettingsProvider().state().defaultTheme, "classic");

    // A newer one does replace it.
    putBackendSettings("from the office", QDateTime::currentDateTime().addSecs(3600));
    test::run(posSettingsProvider().loadSettings(true));
    EXPECT_EQ(posSettingsProvider().state().defaultTheme, "from the office");
}

} // namespace
} // namespace tv
