// Label settings are the shop's: what counter A's label studio saved is what counter B's studio
// shows once the mirror tells it of the change, and a newer change made on B while the backend
// still held A's row is not replaced by that older row.
#include "core/offline/sync_engine.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/widgets/labeled_field.h"
#include "features/labels/screens/barcode_studio_screen.h"
#include "features/labels/state/barcode_settings_notifier.h"
#include "support/two_counter_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

using namespace std::chrono_literals;

class LabelSettingsTwoCounterTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("labelsettings", "Madina General Store");
    }
    void push()
    {
        test::run(RetailCloudMirror::instance().flushUnsent());
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
    }
};

TEST_F(LabelSettingsTwoCounterTest, SettingsSavedOnOneCounterAreSeenOnTheOtherAndTheNewestStays)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openCounterB();
    test::run(barcodeSettingsProvider().loadSettings(true));
    ASSERT_EQ(barcodeSettingsProvider().state().pageMode, "dynamic_roll");

    counterA->makeCurrent();
    test::run(barcodeSettingsProvider().loadSettings(true));
    {
        BarcodeStudioScreen studio;
        studio.resize(1366, 768);
        studio.show();
        test::settle();
        QTest::mouseClick(studio.findChild<QPushButton*>("labelModeSheet"), Qt::LeftButton);
        studio.findChild<LabeledField*>("labelFooterLine")->setText("Exchange within 7 days");
        ASSERT_TRUE(test::waitUntil([] { return barcodeSettingsProvider().state().customLine1 == QStringLiteral("Exchange within 7 days"); }));
    }
    push();

    counterB->makeCurrent();
    test::run(RetailCloudMirror::instance().pullDomain(business, BarcodeSettingsNotifier::kDomain, true, true));
    ASSERT_TRUE(test::waitUntil([] { return barcodeSettingsProvider().state().pageMode == QStringLiteral("a4_sheet"); }))
        << "counter B still shows the old settings";
    EXPECT_EQ(barcodeSettingsProvider().state().columnsCount, 3);
    EXPECT_EQ(barcodeSettingsProvider().state().customLine1, "Exchange within 7 days");
    {
        BarcodeStudioScreen studioOnB;
        studioOnB.resize(1366, 768);
        studioOnB.show();
        test::settle();
        EXPECT_EQ(studioOnB.findChild<LabeledField*>("labelFooterLine")->text(), "Exchange within 7 days");
    }

    // B changes the symbology while offline from the backend; a load with a pull then finds A's
    // older row there and keeps B's change.
    QTest::qWait(20);
    BarcodeSettingsModel onB = barcodeSettingsProvider().state();
    onB.defaultSymbology = QStringLiteral("EAN13");
    ASSERT_TRUE(test::run(barcodeSettingsProvider().saveSettings(onB)));
    test::run(barcodeSettingsProvider().loadSettings(true));
    EXPECT_EQ(barcodeSettingsProvider().state().defaultSymbology, "EAN13") << "the backend's older row replaced a newer change";
    push();

    counterA->makeCurrent();
    test::run(RetailCloudMirror::instance().pullDomain(business, BarcodeSettingsNotifier::kDomain, true, true));
    ASSERT_TRUE(test::waitUntil([] { return barcodeSettingsProvider().state().defaultSymbology == QStringLiteral("EAN13"); }));
    EXPECT_EQ(barcodeSettingsProvider().state().pageMode, "a4_sheet");
}

} // namespace
} // namespace tv
