// The label settings: the record's reading rules and presets, and the store that keeps whichever
// copy (local row, mirror document) was changed last and never lets a load undo a save.
#include "features/labels/models/barcode_label_preset.h"
#include "features/labels/state/barcode_settings_notifier.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/clock.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

namespace tv {
namespace {

const QString kLabelShop = QStringLiteral("e0000000-0000-4000-8000-0000000000b7");

// Each row pairs a piece of JSON with a check of the fields its rule touches. Columns of 2.7 are
// cut to 2, and a flag may be a number but falls back to its default when it is text, so "false"
// for show_price still reads as shown.
TEST(BarcodeSettingsModelTest, ReadsEveryKeyByItsRule)
{
    struct Row {
        const char* what;
        QJsonObject json;
        std::function<bool(const BarcodeSettingsModel&)> holds;
    };
    const Row rows[] = {
        {"a row lacking most keys reads as the 50 x 30 roll", {{"business_id", "b1"}},
         [](const auto& s) {
             return s.presetName == "50x30_thermal" && s.pageMode == "thermal_roll" && s.labelWidthMm == 50 && s.labelHeightMm == 30
                    && s.verticalGapMm == 2 && s.pageMarginMm == 3 && s.barcodeHeightMm == 12 && s.id == "b1";
         }},
        {"flags stored as 1 and 0", {{"show_category", 1}, {"show_price", 0}}, [](const auto& s) { return s.showCategory && !s.showPrice; }},
        {"a flag stored as text is the default", {{"show_price", "false"}, {"show_rack", "true"}},
         [](const auto& s) { return s.showPrice && !s.showRack; }},
        {"columns 2.7 read as 2", {{"columns_count", 2.7}}, [](const auto& s) { return s.columnsCount == 2; }},
        {"an id apart from the business is kept", {{"id", "x9"}, {"business_id", "b1"}}, [](const auto& s) { return s.id == "x9"; }},
        {"a null footer is none", {{"custom_line_1", QJsonValue::Null}}, [](const auto& s) { return !s.customLine1; }},
        {"an unreadable stamp is the time of reading", {{"updated_at", "soon"}}, [](const auto& s) { return s.updatedAt.isValid(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<BarcodeSettingsModel> read = BarcodeSettingsModel::fromJson(row.json);
        ASSERT_TRUE(read);
        EXPECT_TRUE(row.holds(*read));
    }
    // A size written as text, or a footer that is no text, is a row that cannot be read.
    for (const QJsonObject& bad : {QJsonObject{{"label_width_mm", "50"}}, QJsonObject{{"custom_line_2", 5}}}) {
        // Receives the reason for the refusal; a row that cannot be read must leave words here as
        // well as return nothing.
        QString failed;
        EXPECT_FALSE(BarcodeSettingsModel::fromJson(bad, &failed));
        EXPECT_FALSE(failed.isEmpty());
    }

    // The defaults for a shop are not what missing keys read as: here the 68 x 40 dynamic roll,
    // above the 50 x 30 thermal roll. Giving both one set of values would break one of the two
    // checks.
    const BarcodeSettingsModel d = BarcodeSettingsModel::defaults("b1");
    EXPECT_EQ(d.presetName, "80mm_receipt_tag");
    EXPECT_EQ(d.pageMode, "dynamic_roll");
    EXPECT_EQ(std::tuple(d.labelWidthMm, d.labelHeightMm, d.verticalGapMm, d.pageMarginMm, d.barcodeHeightMm), std::tuple(68.0, 40.0, 4.0, 2.0, 15.0));
    EXPECT_TRUE(d.showBusinessName && d.showItemName && d.showPrice && d.showItemCode && d.showBarcodeDigits);
    EXPECT_FALSE(d.showWholesalePrice || d.showsDetails());
    // A key added to the stored record has to change this count too. The round trip after it also
    // fails when the JSON cannot be read back, since an empty optional equals no model.
    EXPECT_EQ(d.toJson().size(), 27);
    EXPECT_EQ(BarcodeSettingsModel::fromJson(d.toJson()), d);
}

TEST(BarcodeSettingsModelTest, APresetChangesTheLayoutAndNothingElse)
{
    ASSERT_EQ(BarcodeLabelPreset::builtIn().size(), 16);
    EXPECT_EQ(BarcodeLabelPreset::builtIn().first().id, "80mm_receipt_tag");
    BarcodeSettingsModel s = BarcodeSettingsModel::defaults("b1");
    s.defaultSymbology = "EAN13";
    s.fontSizePt = 9.5;
    s.customLine1 = "Made in Lahore";
    s.showBrand = true;
    const BarcodeSettingsModel applied = s.applyPreset(*BarcodeLabelPreset::find("a4_65"));
    EXPECT_EQ(applied.presetName, "a4_65");
    EXPECT_EQ(applied.pageMode, "a4_sheet");
    EXPECT_EQ(std::tuple(applied.labelWidthMm, applied.labelHeightMm, applied.columnsCount, applied.horizontalGapMm, applied.verticalGapMm,
                         applied.pageMarginMm),
              std::tuple(38.1, 21.2, 5, 1.8, 0.8, 5.5));
    // With the old layout put back, any difference left is something the preset changed beyond it.
    // A further layout field written by applyPreset would have to be copied back here too; the
    // change time is copied so that it plays no part.
    BarcodeSettingsModel layoutBack = applied;
    layoutBack.presetName = s.presetName;
    layoutBack.pageMode = s.pageMode;
    layoutBack.labelWidthMm = s.labelWidthMm;
    layoutBack.labelHeightMm = s.labelHeightMm;
    layoutBack.columnsCount = s.columnsCount;
    layoutBack.horizontalGapMm = s.horizontalGapMm;
    layoutBack.verticalGapMm = s.verticalGapMm;
    layoutBack.pageMarginMm = s.pageMarginMm;
    layoutBack.updatedAt = s.updatedAt;
    EXPECT_EQ(layoutBack, s) << "only the layout changed";
    EXPECT_FALSE(BarcodeLabelPreset::find("a4_99"));
}

// Runs the notifier against both stored copies, with connectivity off, one shop active and a fake
// clock. The helpers write each copy separately, so a test decides which is newer before it loads.
class BarcodeSettingsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Clock::setInstance(&clock);
        test::fakeConnectivity().set(false);
        test::run(BusinessService::instance().setActiveBusinessId(kLabelShop));
    }
    void TearDown() override
    {
        // Connectivity goes back on for the tests that follow. The clock is a member of the
        // fixture, so the global pointer to it is cleared before the fixture is destroyed.
        test::fakeConnectivity().set(true);
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    static BarcodeSettingsNotifier& loaded()
    {
        BarcodeSettingsNotifier& s = barcodeSettingsProvider();
        test::run(s.loadSettings(false));
        return s;
    }
    static QJsonObject record(const char* preset, const QString& stamp)
    {
        // The preset name is what tells a test which copy a load picked. The stamp goes in as raw
        // text after toJson, so it can also be a text that is no time at all.
        BarcodeSettingsModel s = BarcodeSettingsModel::defaults(kLabelShop);
        s.presetName = QString::fromUtf8(preset);
        QJsonObject json = s.toJson();
        json.insert("updated_at", stamp);
        return json;
    }
    static void putLocal(const QJsonObject& json)
    {
        // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not
        // the test that called it.
        ASSERT_TRUE(test::run(OfflineRepository::instance().upsertLocal(BarcodeSettingsNotifier::kTable, kLabelShop, json.toVariantMap())));
    }
    static void putMirror(const QJsonValue& json)
    {
        test::run(RetailCloudMirror::instance().saveDomain(kLabelShop, BarcodeSettingsNotifier::kDomain, json));
    }

    test::FakeClock clock{QDateTime(QDate(2026, 12, 2), QTime(12, 0))};
};

// Whichever copy was changed last is in force, on whichever counter it was changed; a copy that
// cannot be read is passed over.
TEST_F(BarcodeSettingsTest, TheNewestCopyWinsWhicheverSourceItIs)
{
    EXPECT_EQ(loaded().state().presetName, "80mm_receipt_tag") << "nothing stored: the defaults";
    struct Case {
        const char* what;
        std::optional<QString> local, mirror;
        const char* preset;
    };
    const Case cases[] = {
        {"the mirror is newer", "2026-12-01T10:00:00.000", "2026-12-01T11:00:00.000", "a4_24"},
        {"the local row is newer", "2026-12-01T11:00:00.000", "2026-12-01T10:00:00.000", "38x25_thermal"},
        {"a tie goes to the later source", "2026-12-01T10:00:00.000", "2026-12-01T10:00:00.000", "a4_24"},
        {"a stamped row beats an unstamped document", "2026-12-01T10:00:00.000", std::nullopt, "38x25_thermal"},
    };
    // Each pass writes both copies again. The third has stamps of 10:00 after the second loaded
    // one of 11:00 and still expects the mirror's preset, so the settings already in memory must
    // not compete with the stored copies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        putLocal(record("38x25_thermal", *c.local));
        // fromJson gives a valid time even to a record whose stamp it cannot read, so the models'
        // times alone would not show that this document had none. The last case holds only if a
        // missing stamp ranks below a real one.
        QJsonObject doc = record("a4_24", c.mirror.value_or(""));
        if (!c.mirror)
            doc.remove("updated_at");
        putMirror(doc);
        EXPECT_EQ(loaded().state().presetName, QString::fromUtf8(c.preset));
    }
    // Stamped 23 hours after the local row left by the last pass, so on time alone it would win;
    // the width given as text makes it unreadable.
    QJsonObject unreadable = record("a4_84", "2026-12-02T09:00:00.000");
    unreadable.insert("label_width_mm", "wide");
    putMirror(unreadable);
    EXPECT_EQ(loaded().state().presetName, "38x25_thermal") << "a newer copy that cannot be read leaves the readable one";
}

TEST_F(BarcodeSettingsTest, SavingStoresTheRowAndTheMirrorCopyAndNoLoadUndoesIt)
{
    // The record comes in without a business and with a foreign id; saving has to put the active
    // shop's id into both, as the row is looked up by it below.
    BarcodeSettingsModel edited = BarcodeSettingsModel::defaults({});
    edited.id = "stale-id";
    edited.defaultSymbology = "EAN13";
    edited.customLine1 = "Exchange in 7 days";
    ASSERT_TRUE(test::run(barcodeSettingsProvider().saveSettings(edited)));
    const BarcodeSettingsModel& s = barcodeSettingsProvider().state();
    EXPECT_EQ(s.id, kLabelShop);
    EXPECT_EQ(s.businessId, kLabelShop);
    EXPECT_EQ(s.updatedAt, clock.now().toLocalTime());
    auto& db = OfflineDatabase::instance().connection();
    EXPECT_EQ(db.scalar("SELECT default_symbology FROM barcode_settings WHERE id = ?", {kLabelShop}).toString(), "EAN13");
    EXPECT_EQ(db.scalar("SELECT _sync_status FROM barcode_settings WHERE id = ?", {kLabelShop}).toString(), "pending_create");
    const QJsonValue doc = test::run(RetailCloudMirror::instance().loadDomain(kLabelShop, BarcodeSettingsNotifier::kDomain));
    EXPECT_EQ(doc.toObject().value("custom_line_1").toString(), "Exchange in 7 days");

    // An older copy arriving later does not undo the save.
    putMirror(record("a4_24", "2026-12-01T09:00:00.000"));
    // putMirror has replaced the mirror's copy of the save, so the local row alone still holds it.
    // Its stamp of 2 December 12:00 is later than the document's 1 December 09:00.
    EXPECT_EQ(loaded().state().defaultSymbology, "EAN13");

    // A load that was under way when the user saved publishes nothing over the save.
    QCoro::Task<> reading = barcodeSettingsProvider().loadSettings(false);
    BarcodeSettingsModel next = barcodeSettingsProvider().state();
    next.defaultSymbology = "QR";
    ASSERT_TRUE(test::run(barcodeSettingsProvider().saveSettings(next)));
    test::run(std::move(reading));
    EXPECT_EQ(barcodeSettingsProvider().state().defaultSymbology, "QR");
}

} // namespace
} // namespace tv
