// Settings saved on one counter are the settings of the shop: counter B of the same business
// publishes what counter A's settings screen saved once the mirror tells it of the change.
#include "core/offline/sync_engine.h"
#include "core/services/retail_cloud_mirror.h"
#include "features/pos/screens/pos_settings_screen.h"
#include "features/pos/state/pos_settings_notifier.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/toggle_switch.h"
#include "support/two_counter_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Drives counters A and B of one business in a single process. The providers and singletons answer
// for the context made current last, so each makeCurrent() decides whose stores the lines after it
// read and write. Data goes from A's screen to A's store, through push() to the backend, and
// reaches B by a mirror pull.
class PosSettingsTwoCounterTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        // This return leaves only SetUp; the test body still runs, which is why it checks harness
        // again before touching a counter.
        if (!harness)
            return;
        openShop("possettings", "Madina General Store");
    }
    void push()
    {
        test::run(RetailCloudMirror::instance().flushUnsent());
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
    }
};

TEST_F(PosSettingsTwoCounterTest, SettingsSavedOnOneCounterAreSeenOnTheOther)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // B loads before A saves anything, so it holds the old value and the later wait can only pass
    // on a real change.
    openCounterB();
    test::run(posSettingsProvider().loadSettings(true));
    ASSERT_FALSE(posSettingsProvider().state().allowNegativeStock);

    counterA->makeCurrent();
    test::run(posSettingsProvider().loadSettings(true));
    {
        PosSettingsScreen screen;
        screen.show();
        test::settle();
        screen.findChild<LabeledField*>("posSettingsTaxRate")->setText("17.5");
        screen.findChild<LabeledField*>("posSettingsQuickCash")->setText("50, 100, 5000");
        screen.findChild<LabeledField*>("posSettingsFooterNote")->setText("Exchange within 7 days");
        QTest::mouseClick(screen.findChild<QToolButton*>("posSettingsSave"), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return !screen.isSaving(); }));
        QTest::mouseClick(screen.findChild<ToggleSwitch*>("posSettingsNegativeStock"), Qt::LeftButton);
        // The toggle stores its change without a click on Save. isSaving() alone could be false
        // before that save has begun, so the store's value is awaited too.
        ASSERT_TRUE(test::waitUntil([&] { return !screen.isSaving() && posSettingsProvider().state().allowNegativeStock; }));
    }
    push();

    counterB->makeCurrent();
    // The mirror's pull announces the changed document; the store reloads on its notice.
    test::run(RetailCloudMirror::instance().pullDomain(business, PosSettingsNotifier::kDomain, true, true));
    ASSERT_TRUE(test::waitUntil([] { return posSettingsProvider().state().allowNegativeStock; }))
        << "counter B still shows the old settings";
    const PosSettingsModel onB = posSettingsProvider().state();
    EXPECT_DOUBLE_EQ(onB.defaultTaxRate, 17.5);
    // The text typed as "50, 100, 5000" must come back as three integers in the same order.
    EXPECT_EQ(onB.quickCashPresets(), (QList<int>{50, 100, 5000}));
    EXPECT_EQ(onB.receiptFooterNote.value_or(""), "Exchange within 7 days");
    EXPECT_EQ(onB.businessId, business);

    // Its own settings screen opens with them.
    PosSettingsScreen screenOnB;
    // Read straight after construction, without show() or settle(), so the constructor itself must
    // fill the fields from B's store.
    EXPECT_EQ(screenOnB.findChild<LabeledField*>("posSettingsTaxRate")->text(), "17.5");
    EXPECT_EQ(screenOnB.findChild<LabeledField*>("posSettingsQuickCash")->text(), "50, 100, 5000");
    EXPECT_TRUE(screenOnB.findChild<ToggleSwitch*>("posSettingsNegativeStock")->isChecked());
}

} // namespace
} // namespace tv
