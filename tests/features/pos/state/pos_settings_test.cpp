// The counter settings: the record's reading rules, and the load that keeps the newest of the
// local row, the mirror document and the backend row whichever way they differ.
#include "features/pos/state/pos_settings_notifier.h"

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

#include <QtCore/QJsonArray>

namespace tv {
namespace {

// Serves as both the business id and the key of its settings row, as there is one row per
// business.
const QString kSettingsShop = QStringLiteral("e0000000-0000-4000-8000-0000000000e1");

TEST(PosSettingsModelTest, ReadsEveryKeyByItsRule)
{
    // Each row pairs a JSON record with a check on the model read from it. Keys left out of the
    // record fall to their defaults.
    struct Row {
        const char* what;
        QJsonObject json;
        std::function<bool(const PosSettingsModel&)> holds;
    };
    // The beep is on by default, so the number 0 turns it off while the text "0" is not taken as a
    // flag and leaves it on.
    const Row rows[] = {
        {"a 0 flag is false", {{"enable_sound_beep", 0}}, [](const auto& s) { return !s.enableSoundBeep; }},
        {"a text flag is the default", {{"enable_sound_beep", "0"}}, [](const auto& s) { return s.enableSoundBeep; }},
        {"a 1 flag is true", {{"allow_negative_stock", 1}}, [](const auto& s) { return s.allowNegativeStock; }},
        {"the id falls back to the business", {{"business_id", "b1"}}, [](const auto& s) { return s.id == "b1"; }},
        {"a missing footer is none", {{"id", "b1"}}, [](const auto& s) { return !s.receiptFooterNote; }},
        {"a whole tax rate reads", {{"default_tax_rate", 17}}, [](const auto& s) { return s.defaultTaxRate == 17.0; }},
        {"a bad stamp is the time of reading", {{"updated_at", "soon"}}, [](const auto& s) { return s.updatedAt.isValid(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(row.holds(PosSettingsModel::fromJson(row.json)));
    }

    const PosSettingsModel d = PosSettingsModel::defaults("b1");
    EXPECT_EQ(d.receiptFooterNote, "Thank you for shopping with us!");
    EXPECT_EQ(d.quickCashPresets(), (QList<int>{100, 500, 1000, 5000}));
    // Pins the number of keys written, so a key added to or dropped from toJson fails here until
    // the count is changed as well.
    EXPECT_EQ(d.toJson().size(), 25);
    EXPECT_EQ(PosSettingsModel::fromJson(d.toJson()), d);

    struct Presets {
        const char* json;
        QList<int> notes;
    };
    // Entries that are not positive are dropped and fractions cut, so 200.7 gives 200. An empty
    // list, text that is no JSON array, or a single entry that is no number gives the default
    // notes instead of a partial list.
    const Presets presets[] = {
        {"[50, 0, -10, 200.7]", {50, 200}}, {"[]", {100, 500, 1000, 5000}},      {"50, 200", {100, 500, 1000, 5000}},
        {"   ", {100, 500, 1000, 5000}},    {"[50, \"x\"]", {100, 500, 1000, 5000}}, {"{\"a\": 5}", {100, 500, 1000, 5000}},
    };
    for (const Presets& p : presets) {
        SCOPED_TRACE(p.json);
        PosSettingsModel s = d;
        s.quickCashPresetsJson = p.json;
        EXPECT_EQ(s.quickCashPresets(), p.notes);
    }
}

class PosSettingsTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Clock::setInstance(&clock);
        // Offline, a save stays queued in the local row, and the sources at play are that row and
        // the mirror document.
        test::fakeConnectivity().set(false);
        test::run(BusinessService::instance().setActiveBusinessId(kSettingsShop));
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        // The clock belongs to the fixture, so the global pointer is cleared before it is
        // destroyed.
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    // Loads again on each call, so a test can change a source and read the outcome. False leaves
    // out the cloud pull.
    static PosSettingsNotifier& settings()
    {
        PosSettingsNotifier& s = posSettingsProvider();
        test::run(s.loadSettings(false));
        return s;
    }
    // The theme serves as a label for the source: whichever one wins the load shows up in
    // defaultTheme. The stamp is put in as text after toJson, so a case can choose any value.
    static QJsonObject record(const QString& theme, const QString& stamp)
    {
        PosSettingsModel s = PosSettingsModel::defaults(kSettingsShop);
        s.defaultTheme = theme;
        QJsonObject json = s.toJson();
        json.insert("updated_at", stamp);
        return json;
    }
    static void putLocal(const QJsonObject& json)
    {
        // The assertion ends this helper alone, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(test::run(OfflineRepository::instance().upsertLocal(PosSettingsNotifier::kTable, kSettingsShop, json.toVariantMap())));
    }
    // Takes any JSON value, so a test can also store a document of the wrong shape.
    static void putMirror(const QJsonValue& json)
    {
        test::run(RetailCloudMirror::instance().saveDomain(kSettingsShop, PosSettingsNotifier::kDomain, json));
    }

    // Noon on 2 March is later than the stamps the cases write, so a save made under this clock is
    // the newest source.
    test::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(12, 0))};
};

TEST_F(PosSettingsTest, NoSourceGivesTheDefaults)
{
    const PosSettingsModel& s = settings().state();
    EXPECT_EQ(s.id, kSettingsShop);
    EXPECT_EQ(s.receiptFooterNote, "Thank you for shopping with us!");
    EXPECT_EQ(s.quickCashPresets(), (QList<int>{100, 500, 1000, 5000}));
}

// Whichever source was changed last is in force: a change saved on this counter offline is not
// undone by an older copy of another source, and a newer copy from elsewhere replaces it.
TEST_F(PosSettingsTest, TheNewestSourceWinsWhicheverSourceItIs)
{
    struct Case {
        const char* what;
        // An empty mirror stamp means a document without updated_at. The local stamp is set in
        // each case, since the loop reads it unchecked.
        std::optional<QString> local, mirror;
        QString theme;
    };
    // The mirror is weighed after the local row and wins when the stamps are equal. A document
    // without a stamp loses to a stamped row, although it comes later.
    const Case cases[] = {
        {"the mirror is newer", "2026-03-01T10:00:00.000", "2026-03-01T11:00:00.000", "mirror"},
        {"the local row is newer", "2026-03-01T11:00:00.000", "2026-03-01T10:00:00.000", "local"},
        {"a tie goes to the later source", "2026-03-01T10:00:00.000", "2026-03-01T10:00:00.000", "mirror"},
        {"a stamped row beats an unstamped document", "2026-03-01T10:00:00.000", std::nullopt, "local"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both sources are rewritten in each round, so no case depends on the one before.
        putLocal(record("local", *c.local));
        QJsonObject doc = record("mirror", c.mirror.value_or(""));
        if (!c.mirror)
            doc.remove("updated_at");
        // The key has been removed rather than left blank, so the load meets a record with no
        // stamp at all.
        putMirror(doc);
        EXPECT_EQ(settings().state().defaultTheme, c.theme);
    }
    // The list's stamp, 2 March, is later than the local row's 1 March, so it would win if its
    // shape were accepted. The local row is the one left by the last case.
    putMirror(QJsonArray{record("listed", "2026-03-02T10:00:00.000")});
    EXPECT_EQ(settings().state().defaultTheme, "local") << "a document that is no map is ignored";
}

TEST_F(PosSettingsTest, SavingStampsAndStoresUnderTheActiveBusiness)
{
    // Made for no business, so the ids checked below can come from nowhere but the save.
    PosSettingsModel edited = PosSettingsModel::defaults({});
    edited.defaultTheme = "classic";
    edited.receiptHeaderNote = "NTN 1234";
    ASSERT_TRUE(test::run(posSettingsProvider().saveSettings(edited)));
    const PosSettingsModel& s = posSettingsProvider().state();
    EXPECT_EQ(s.id, kSettingsShop);
    EXPECT_EQ(s.businessId, kSettingsShop);
    // The save puts its own time on the record, whatever the edited model carried. The newest-wins
    // rule depends on that stamp.
    EXPECT_EQ(s.updatedAt, clock.now().toLocalTime());
    auto& db = OfflineDatabase::instance().connection();
    EXPECT_EQ(db.scalar("SELECT default_theme FROM pos_settings WHERE id = ?", {kSettingsShop}).toString(), "classic");
    // The row was saved for the first time while offline, so it waits as a creation, not as an
    // update.
    EXPECT_EQ(db.scalar("SELECT _sync_status FROM pos_settings WHERE id = ?", {kSettingsShop}).toString(), "pending_create");
    const QJsonValue doc = test::run(RetailCloudMirror::instance().loadDomain(kSettingsShop, PosSettingsNotifier::kDomain));
    EXPECT_EQ(doc.toObject().value("receipt_header_note").toString(), "NTN 1234");

    // An older mirror copy arriving later does not undo the save.
    putMirror(record("modern", "2026-03-01T09:00:00.000"));
    // The mirror copy is from 1 March and the save from noon on 2 March, so the saved theme stays
    // in force after a reload.
    EXPECT_EQ(settings().state().defaultTheme, "classic");
}

} // namespace
} // namespace tv
