// The configuration store against a scripted backend: when a load reads the whole row, which
// realtime events reload, how the console's saves go out and what the state shows when the
// backend refuses them, the block switch, the ids of added rows and the referral totals.
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/config/build_settings.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "features/admin/state/admin_notifier.h"
#include "operator_backend_script.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv {
namespace {

using Script = test::OperatorBackendScript;

const QString kProbe = QStringLiteral("admin_notifications?select=id,created_at&");
const QString kFullRead = QStringLiteral("admin_notifications?select=id,created_at,extra_data,body");
const QString kConfigRow = QStringLiteral("admin_notifications?");
const QString kGlobalRow = QStringLiteral("admin_config?");
const QString kV1 = QStringLiteral("2026-01-15T09:00:00.000Z");
const QString kV2 = QStringLiteral("2026-01-15T10:00:00.000Z");

QByteArray jsonBytes(const QJsonValue& v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

QJsonObject configDocument()
{
    return {{"maintenance_mode", false},
            {"broadcast_message", ""},
            {"app_version", "v9.6.0"},
            {"banners", QJsonArray{QJsonObject{{"id", "b1"}, {"title", "Eid"}, {"active", true}, {"imageUrl", "https://cdn/eid.png"},
                                               {"bannerType", "image"}}}},
            {"promotions", QJsonArray{QJsonObject{{"id", "P1"}, {"title", "One"}, {"active", true}},
                                      QJsonObject{{"id", "P2"}, {"title", "Two"}}, "not an object"}}};
}

class OperatorStoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        answerNormally();
        goOnline();
    }
    void answerNormally()
    {
        server.on("GET", kProbe, {200, jsonBytes(QJsonArray{QJsonObject{{"id", "cfg-1"}, {"created_at", kV1}}})});
        server.on("GET", kFullRead,
                  {200, jsonBytes(QJsonArray{QJsonObject{{"id", "cfg-1"}, {"created_at", kV1}, {"extra_data", configDocument()}}})});
        server.on("GET", kGlobalRow, {200, R"({"id":"global","maintenance_mode":false,"broadcast_message":""})"});
        server.on("GET", "/rest/v1/profiles", {200, "[]"});
        server.on("GET", "/rest/v1/referrals", {200, "[]"});
        server.on("PATCH", kConfigRow, {200, jsonBytes(QJsonArray{QJsonObject{{"id", "cfg-1"}, {"created_at", kV2}}})});
        server.on("POST", kConfigRow, {201, jsonBytes(QJsonArray{QJsonObject{{"id", "cfg-9"}, {"created_at", kV2}}})});
        server.on("POST", kGlobalRow, {201, R"([{"id":"global"}])"});
    }
    void goOnline() { test::run(BackendClient::instance().initialize(BuildSettings{server.url(), QStringLiteral("pk-test")})); }
    // The notifier of this context, once its start-up loads are done.
    AdminNotifier& started()
    {
        AdminNotifier& admin = adminProvider();
        EXPECT_TRUE(test::waitUntil([&] { return !admin.state().isLoading; }));
        return admin;
    }
    int count(const QByteArray& method, const QString& part) const { return int(server.matching(method, part).size()); }
    QString targets() const
    {
        QStringList out;
        for (const auto& r : server.requests)
            out << QString::fromLatin1(r.method) + QLatin1Char(' ') + r.target;
        return out.join(QLatin1Char('\n'));
    }
    QJsonObject lastBody(const QByteArray& method, const QString& part) const
    {
        const auto found = server.matching(method, part);
        return found.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(found.last().body).object();
    }
    void cacheWithBanners(const QString& version)
    {
        Preferences::instance().setValue("cached_admin_system_config", QString::fromUtf8(jsonBytes(configDocument())));
        Preferences::instance().setValue("cached_admin_system_config_ts", version);
        test::run(AdminNotifier::preloadCache());
    }

    Script server;
};

TEST_F(OperatorStoreTest, AnUnforcedLoadReadsTheWholeRowOnlyWhenItMayHaveChanged)
{
    struct Case {
        const char* name;
        bool cached;       // a copy with banners was preloaded
        QString held;      // its version
        int fullReads;     // then the start-up's unforced load
        int globalReads;
        int probes;
    };
    const Case cases[] = {
        {"the version last applied, banners shown: the probe alone", true, kV1, 0, 0, 1},
        {"another version: the probe, then the row", true, QStringLiteral("2026-01-14T08:00:00.000Z"), 1, 1, 1},
        {"no banners held: the row, whatever the version", false, kV1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp();
        goOnline();
        server.requests.clear();
        if (c.cached)
            cacheWithBanners(c.held);
        else
            Preferences::instance().setValue("cached_admin_system_config_ts", c.held);
        const AdminState& s = started().state();
        EXPECT_EQ(count("GET", kProbe), c.probes) << targets().toStdString();
        EXPECT_EQ(count("GET", kFullRead), c.fullReads) << targets().toStdString();
        EXPECT_EQ(count("GET", kGlobalRow), c.globalReads);
        ASSERT_EQ(s.banners.size(), 1);
        if (c.cached && c.fullReads == 0) {
            EXPECT_EQ(s.appVersion, "v9.5.0") << "a notifier after a preload with banners does not apply the copy again";
            EXPECT_EQ(s.promos, AdminPromo::samples()) << "the promotions come only from the backend's row";
        } else {
            EXPECT_EQ(s.appVersion, "v9.6.0");
            ASSERT_EQ(s.promos.size(), 2) << "entries that are not objects are skipped";
            EXPECT_EQ(s.promos[0].id, "P1");
        }
    }
}

TEST_F(OperatorStoreTest, AForcedLoadWhileALoadRunsIsDropped)
{
    server.hold("GET", kFullRead);
    AdminNotifier& admin = adminProvider();
    ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1; }));
    test::run(admin.loadPublicConfig());
    EXPECT_EQ(count("GET", kFullRead), 1) << "the forced load was queued or sent beside the running one";
    server.release();
    ASSERT_TRUE(test::waitUntil([&] { return !admin.state().isLoading; }));
    EXPECT_EQ(count("GET", kFullRead), 1);
    ASSERT_EQ(admin.state().banners.size(), 1);
    EXPECT_EQ(admin.state().banners[0].id, "b1");
}

TEST_F(OperatorStoreTest, OnlyChangesOfTheConfigurationRowReload)
{
    AdminNotifier& admin = started();
    RealtimeChannel* channel = BackendClient::instance().realtime().channel(AdminNotifier::kConfigChannel);
    struct Case {
        const char* name;
        QJsonObject frame;
        bool reloads;
    };
    const auto change = [](const char* type, const QJsonObject& record, const QJsonObject& old) {
        return QJsonObject{{"event", "postgres_changes"},
                           {"payload", QJsonObject{{"data", QJsonObject{{"table", "admin_notifications"}, {"type", type},
                                                                        {"record", record}, {"old_record", old}}}}}};
    };
    const Case cases[] = {
        {"a push row", change("INSERT", {{"id", "n7"}, {"target_type", "all"}}, {}), false},
        {"a selective push row", change("INSERT", {{"id", "n8"}, {"target_type", "selective"}}, {}), false},
        {"the configuration row", change("UPDATE", {{"id", "cfg-1"}, {"target_type", "system_config"}}, {}), true},
        {"a delete that names no kind", change("DELETE", {}, {{"id", "cfg-1"}}), true},
        {"a deleted push row", change("DELETE", {}, {{"id", "n7"}, {"target_type", "all"}}), false},
        {"another operator tool's broadcast",
         QJsonObject{{"event", "broadcast"}, {"payload", QJsonObject{{"event", "config_updated"}, {"payload", QJsonObject{}}}}}, true},
        {"another broadcast", QJsonObject{{"event", "broadcast"}, {"payload", QJsonObject{{"event", "admin_push"}, {"payload", QJsonObject{}}}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notice_log::clear();
        const int before = count("GET", kFullRead);
        channel->handle(c.frame);
        const bool started = !notice_log::withPrefix("Realtime").isEmpty();
        EXPECT_EQ(started, c.reloads);
        if (c.reloads) {
            EXPECT_TRUE(test::waitUntil([&] { return count("GET", kFullRead) == before + 1 && count("GET", kGlobalRow) > 0; }));
            // A reload after a change reads the row itself, no probe first.
            EXPECT_EQ(count("GET", kProbe), 0) << targets().toStdString();
        }
        ASSERT_TRUE(test::waitUntil([&] {
            test::run(admin.loadPublicConfig()); // returns at once while the reload runs
            return count("GET", kFullRead) > before + (c.reloads ? 1 : 0);
        })) << "the store is stuck loading";
    }
}

TEST_F(OperatorStoreTest, TheReloadTimerRunsAnUnforcedLoadEveryTenMinutes)
{
    test::FakeClock clock;
    Clock::setInstance(&clock);
    AdminNotifier& admin = started();
    ASSERT_EQ(admin.state().banners.size(), 1);
    EXPECT_EQ(count("GET", kProbe), 0);
    for (int tick = 1; tick <= 2; ++tick) {
        clock.advance(std::chrono::seconds(599));
        EXPECT_EQ(count("GET", kProbe), tick - 1);
        clock.advance(std::chrono::seconds(1));
        // The load ends before the next tick, which it would otherwise drop.
        EXPECT_TRUE(test::waitUntil([&] { return count("GET", kProbe) == tick && !admin.configLoadRunning(); })) << "tick " << tick;
    }
    EXPECT_EQ(count("GET", kFullRead), 1) << "the version did not move: nothing more is read";
    adminProvider().dispose();
    clock.advance(std::chrono::seconds(600));
    test::settle();
    EXPECT_EQ(count("GET", kProbe), 2) << "a disposed notifier still reloads";
    Clock::setInstance(nullptr);
}

TEST_F(OperatorStoreTest, MaintenanceAndBroadcastShowOnlyWhatBothRowsSaved)
{
    struct Case {
        const char* name;
        std::optional<Script::Reply> configRow; // the PATCH of the configuration row, when not the normal answer
        std::optional<Script::Reply> globalRow;
        bool ok;
    };
    const Case cases[] = {
        {"both saved", {}, {}, true},
        {"the configuration row refused by its policy", Script::Reply{200, "[]"}, {}, false},
        {"the configuration row failed", Script::Reply{403, R"({"code":"42501","message":"permission denied for table admin_notifications"})"}, {}, false},
        {"the global row refused", {}, Script::Reply{403, R"({"code":"42501","message":"new row violates row-level security policy"})"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartApp();
        goOnline();
        answerNormally();
        if (c.configRow)
            server.on("PATCH", kConfigRow, *c.configRow);
        if (c.globalRow)
            server.on("POST", kGlobalRow, *c.globalRow);
        AdminNotifier& admin = started();
        server.requests.clear();

        const AdminSaveResult toggled = test::run(admin.toggleMaintenanceMode());
        EXPECT_EQ(toggled.ok, c.ok) << toggled.error.toStdString();
        EXPECT_EQ(admin.state().maintenanceMode, c.ok);
        const AdminSaveResult broadcast = test::run(admin.setBroadcastMessage(QStringLiteral("Closed for Eid")));
        EXPECT_EQ(broadcast.ok, c.ok);
        EXPECT_EQ(admin.state().broadcastMessage, c.ok ? "Closed for Eid" : "");
        EXPECT_FALSE(admin.state().isSavingConfig);
        EXPECT_TRUE(admin.state().configSaveError.isEmpty()) << "no banner or promotion edit was left unsaved";
        if (!c.ok) {
            EXPECT_TRUE(toggled.error.startsWith("Not saved: ")) << toggled.error.toStdString();
            EXPECT_GT(toggled.error.size(), QStringLiteral("Not saved: ").size());
            continue;
        }
        // Each save is one write of each row: the row read at the start, by its id.
        EXPECT_EQ(count("GET", kConfigRow), 0) << targets().toStdString();
        ASSERT_EQ(count("PATCH", kConfigRow), 2);
        EXPECT_TRUE(server.matching("PATCH", kConfigRow).last().target.contains("id=eq.cfg-1"));
        EXPECT_EQ(count("POST", kGlobalRow), 2);
        const QJsonObject document = lastBody("PATCH", kConfigRow).value("extra_data").toObject();
        EXPECT_TRUE(document.value("maintenance_mode").toBool());
        EXPECT_EQ(document.value("broadcast_message").toString(), "Closed for Eid");
        EXPECT_EQ(lastBody("PATCH", kConfigRow).value("body").toString(),
                  QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact)));
        const QJsonObject global = lastBody("POST", kGlobalRow);
        EXPECT_EQ(global.value("id").toString(), "global");
        EXPECT_TRUE(global.value("maintenance_mode").toBool());
        EXPECT_EQ(global.value("broadcast_message").toString(), "Closed for Eid");
        EXPECT_TRUE(server.matching("POST", kGlobalRow).last().target.contains("on_conflict=id"));
    }
}

TEST_F(OperatorStoreTest, AFirstSaveWithoutARowCreatesIt)
{
    server.on("GET", kFullRead, {200, "[]"});
    server.on("GET", "admin_notifications?select=id&", {200, "[]"});
    AdminNotifier& admin = started();
    EXPECT_TRUE(test::run(admin.toggleMaintenanceMode()).ok);
    ASSERT_EQ(count("POST", kConfigRow), 1) << targets().toStdString();
    const QJsonObject row = lastBody("POST", kConfigRow);
    EXPECT_EQ(row.value("title").toString(), "TALVORO_GLOBAL_CONFIG");
    EXPECT_EQ(row.value("target_type").toString(), "system_config");
    EXPECT_EQ(row.value("sent_by").toString(), "Super Admin");
    EXPECT_TRUE(row.value("extra_data").toObject().value("maintenance_mode").toBool());
    EXPECT_EQ(AdminNotifier::cache().rowId, "cfg-9");
    // The next save writes the row it made.
    EXPECT_TRUE(test::run(admin.setBroadcastMessage("x")).ok);
    EXPECT_EQ(count("POST", kConfigRow), 1);
    EXPECT_TRUE(server.matching("PATCH", kConfigRow).last().target.contains("id=eq.cfg-9"));
}

TEST_F(OperatorStoreTest, ARefusedBannerEditStaysShownUnsavedUntilARetrySavesIt)
{
    AdminNotifier& admin = started();
    const QJsonObject refusal{{"code", "42501"}, {"message", "permission denied"}};
    server.on("PATCH", kConfigRow, {403, jsonBytes(refusal)});
    AdminDashboardBanner sale = AdminDashboardBanner::fromJson({{"id", "b2"}, {"title", "Sale"}, {"imageUrl", "https://cdn/s.png"},
                                                               {"bannerType", "image"}});
    admin.addBanner(sale);
    ASSERT_EQ(admin.state().banners.size(), 2) << "an edit is shown at once";
    EXPECT_TRUE(admin.state().isSavingConfig);
    ASSERT_TRUE(test::waitUntil([&] { return !admin.state().isSavingConfig; }));
    EXPECT_EQ(admin.state().banners.size(), 2) << "the refused edit was dropped";
    EXPECT_TRUE(admin.state().configSaveError.contains("permission denied")) << admin.state().configSaveError.toStdString();

    // Another installation's change arrives meanwhile: it does not wipe the unsaved edit.
    test::run(admin.loadPublicConfig());
    EXPECT_EQ(admin.state().banners.size(), 2);

    answerNormally();
    const AdminSaveResult retried = test::run(admin.retryConfigSave());
    EXPECT_TRUE(retried.ok) << retried.error.toStdString();
    EXPECT_TRUE(admin.state().configSaveError.isEmpty());
    const QJsonArray banners = lastBody("PATCH", kConfigRow).value("extra_data").toObject().value("banners").toArray();
    ASSERT_EQ(banners.size(), 2);
    EXPECT_EQ(banners[1].toObject().value("imageUrl").toString(), "https://cdn/s.png") << "the save keeps a banner's images";
    EXPECT_EQ(banners[1].toObject().value("bannerType").toString(), "image");
    EXPECT_EQ(banners[0].toObject().value("imageUrl").toString(), "https://cdn/eid.png");
}

TEST_F(OperatorStoreTest, ASaveFromTheDevicesCopyKeepsThePublishedVersionAndPromotions)
{
    cacheWithBanners(kV1);
    AdminNotifier& admin = started();
    ASSERT_EQ(count("GET", kFullRead), 0) << "the probe found the copy current";
    ASSERT_EQ(admin.state().appVersion, "v9.5.0");
    admin.deleteBanner("b1");
    ASSERT_TRUE(test::waitUntil([&] { return !admin.state().isSavingConfig; }));
    const QJsonObject document = lastBody("PATCH", kConfigRow).value("extra_data").toObject();
    EXPECT_EQ(document.value("app_version").toString(), "v9.6.0") << "the save put back the built-in version text";
    EXPECT_EQ(document.value("promotions").toArray().size(), 3) << "the save published the sample promotions";
    EXPECT_EQ(document.value("promotions").toArray()[0].toObject().value("title").toString(), "One");
    EXPECT_TRUE(document.value("banners").toArray().isEmpty());
}

TEST_F(OperatorStoreTest, EditsInQuickSuccessionSaveOneAfterTheOther)
{
    AdminNotifier& admin = started();
    server.hold("PATCH", kConfigRow);
    admin.addPromo("Ramzan", "Ten percent off", "RAMZAN10");
    ASSERT_TRUE(test::waitUntil([&] { return server.heldCount() == 1; }));
    admin.togglePromo("P1");
    admin.deletePromo("P2");
    EXPECT_TRUE(admin.state().isSavingConfig);
    test::settle();
    EXPECT_EQ(count("PATCH", kConfigRow), 1) << "a second save ran beside the first";
    server.release();
    ASSERT_TRUE(test::waitUntil([&] { return !admin.state().isSavingConfig; }));
    EXPECT_EQ(count("PATCH", kConfigRow), 2) << "the two waiting edits go out in one later save";
    const QJsonArray promotions = lastBody("PATCH", kConfigRow).value("extra_data").toObject().value("promotions").toArray();
    ASSERT_EQ(promotions.size(), 2) << QJsonDocument(promotions).toJson().toStdString();
    EXPECT_EQ(promotions[0].toObject().value("id").toString(), "P3");
    EXPECT_TRUE(promotions[0].toObject().value("active").toBool());
    EXPECT_EQ(promotions[1].toObject().value("id").toString(), "P1");
    EXPECT_FALSE(promotions[1].toObject().value("active").toBool());
    EXPECT_TRUE(admin.state().configSaveError.isEmpty());
}

TEST_F(OperatorStoreTest, AddedRowsTakeTheNextFreeId)
{
    AdminNotifier& admin = started();
    admin.addPromo("Three", "", "C3");
    EXPECT_EQ(admin.state().promos.first().id, "P3");
    admin.deletePromo("P1"); // two left, P3 and P2: P3 is taken
    admin.addPromo("Four", "", "C4");
    EXPECT_EQ(admin.state().promos.first().id, "P4");
    EXPECT_TRUE(admin.state().promos.first().active);

    for (int i = 0; i < 5; ++i)
        admin.addMerchant(QStringLiteral("Shop %1").arg(i), "03001234567");
    EXPECT_EQ(admin.state().merchants.first().id, "M105");
    admin.addMerchant("Ali Store", "03009876543");
    EXPECT_EQ(admin.state().merchants.first().id, "M106");
    EXPECT_EQ(admin.state().merchants.first().businessType, "General Store");
    admin.deleteMerchant("M101");
    admin.addMerchant("Khalid Traders", "03111111111"); // six again: M107 is free
    EXPECT_EQ(admin.state().merchants.first().id, "M107");
    admin.deleteMerchant("M102");
    admin.addMerchant("Noor Mart", "03222222222"); // six: M107 taken, the next free one
    EXPECT_EQ(admin.state().merchants.first().id, "M108");
    EXPECT_EQ(count("POST", "/rest/v1/profiles"), 0) << "adding to the list created an account";
}

TEST_F(OperatorStoreTest, TheBlockSwitchShowsOnlyWhatTheBackendWrote)
{
    const QJsonArray profiles{QJsonObject{{"id", "u-ali"}, {"full_name", "Ali Store"}, {"mobile_number", "03001234567"}, {"is_blocked", true},
                                          {"created_at", "2026-01-10T09:00:00.000Z"}},
                              QJsonObject{{"id", "u-noor"}, {"is_blocked", false}}};
    server.on("GET", "/rest/v1/profiles", {200, jsonBytes(profiles)});
    AdminNotifier& admin = started();
    // A shop's home makes the store too: it reads no merchant, total or history of the console's.
    EXPECT_EQ(count("GET", "/rest/v1/profiles"), 0);
    EXPECT_EQ(count("GET", "/rest/v1/referrals"), 0);
    test::run(admin.loadConsoleData());
    test::run(admin.loadConsoleData());
    EXPECT_EQ(count("GET", "/rest/v1/profiles"), 1) << "once per store";
    ASSERT_EQ(admin.state().merchants.size(), 2);
    EXPECT_EQ(admin.state().merchants[1].name, "Unknown");
    EXPECT_EQ(admin.state().merchants[1].businessType, "General");
    struct Case {
        const char* name;
        Script::Reply reply;
        bool ok;
        QString status; // of u-ali afterwards
    };
    const Case cases[] = {
        {"refused by the policy", {200, "[]"}, false, "Blocked"},
        {"refused with an error", {403, R"({"code":"42501","message":"only an operator lifts a block"})"}, false, "Blocked"},
        {"written", {200, R"([{"id":"u-ali","is_blocked":false}])"}, true, "Active"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("PATCH", "/rest/v1/profiles", c.reply);
        const AdminSaveResult result = test::run(admin.toggleMerchantStatus("u-ali"));
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_EQ(result.error.isEmpty(), c.ok) << "a refusal says why";
        EXPECT_EQ(admin.state().merchants[0].status, c.status);
        const auto sent = server.matching("PATCH", "/rest/v1/profiles");
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_TRUE(sent.last().target.contains("id=eq.u-ali"));
        EXPECT_EQ(QJsonDocument::fromJson(sent.last().body).object(), (QJsonObject{{"is_blocked", false}}));
    }
    EXPECT_FALSE(test::run(admin.toggleMerchantStatus("nobody")).ok);
}

TEST_F(OperatorStoreTest, ReferralTotalsCountRowsRewardsAndReferrers)
{
    const auto row = [](const char* referrer, const char* status) {
        QJsonObject r{{"id", QString::fromLatin1(referrer) + status}, {"status", status}};
        if (*referrer)
            r.insert("referrer_user_id", referrer);
        return r;
    };
    const QJsonArray rows{row("A", "rewarded"), row("B", "pending"), row("A", "qualified"), row("", "rewarded"), row("B", "pending"),
                          row("A", "pending"),
                          // The stored rows of older installations name the referrer referrer_id.
                          QJsonObject{{"id", "r7"}, {"referrer_id", "C"}, {"status", "pending"}}};
    server.on("GET", "/rest/v1/referrals", {200, jsonBytes(rows)});
    server.on("GET", "/rest/v1/profiles", {200, R"([{"id":"A","full_name":"Ali Store"}])"});
    AdminNotifier& admin = started();
    // The merchants and the totals load side by side; a refresh names the referrers it knows.
    test::run(admin.refreshAll());
    const admin::ReferralStats& stats = admin.state().referralStats;
    EXPECT_EQ(stats.totalReferrals, 7);
    EXPECT_EQ(stats.totalRewardsPaid, Money::fromRupees(200));
    ASSERT_EQ(stats.topReferrers.size(), 3);
    EXPECT_EQ(stats.topReferrers[0].merchant.id, "A");
    EXPECT_EQ(stats.topReferrers[0].count, 3);
    EXPECT_EQ(stats.topReferrers[1].merchant.id, "B");
    EXPECT_EQ(stats.topReferrers[1].merchant.name, "Unknown");
    EXPECT_EQ(stats.topReferrers[1].count, 2);
    EXPECT_EQ(stats.topReferrers[2].merchant.id, "C");
}

TEST(OperatorRecordTest, PromotionsMerchantsAndTheBannerEdgesAreRead)
{
    const auto object = [](const char* json) { return QJsonDocument::fromJson(json).object(); };
    EXPECT_EQ(AdminDashboardBanner::fromJson(object(R"({"colorCode":"4283385573"})")).colorCode, 0xFF4F46E5u);
    EXPECT_EQ(AdminDashboardBanner::fromJson(object(R"({"colorCode":"blue"})")).colorCode, 0xFF2563EBu);
    EXPECT_EQ(AdminDashboardBanner::fromJson(object(R"({"title":"Sale"})")).id, "B_2569319");
    EXPECT_EQ(AdminAnnouncement::fromJson(object(R"({"isActive":true,"badgeText":"Hot"})")).badgeText, "Announcement");

    const AdminPromo promo = AdminPromo::fromJson(object(R"({"id":"P9","title":"T","description":"D","code":"C","isActive":true})"));
    EXPECT_EQ(promo, (AdminPromo{"P9", "T", "D", "C", true}));
    EXPECT_EQ(AdminPromo::fromJson(promo.toJson()), promo);
    EXPECT_TRUE(AdminPromo::fromJson({}).id.startsWith("P_"));
    const QList<AdminPromo> samples = AdminPromo::samples();
    ASSERT_EQ(samples.size(), 3);
    EXPECT_EQ(samples[0].id, "P1");
    EXPECT_TRUE(samples[1].active);
    EXPECT_FALSE(samples[2].active);

    const AdminMerchant full = AdminMerchant::fromProfileRow(
        object(R"({"id":"u1","full_name":"Ali","mobile_number":"0300","is_blocked":true,"created_at":"2026-01-10T09:00:00.000Z"})"));
    EXPECT_EQ(full.name, "Ali");
    EXPECT_EQ(full.phone, "0300");
    EXPECT_EQ(full.status, "Blocked");
    EXPECT_EQ(full.createdAt, QDateTime(QDate(2026, 1, 10), QTime(9, 0), Qt::UTC));
    const AdminMerchant bare = AdminMerchant::fromProfileRow(object(R"({"business_name":"Noor Mart","phone":"0311"})"));
    EXPECT_EQ(bare.id, "");
    EXPECT_EQ(bare.name, "Noor Mart");
    EXPECT_EQ(bare.phone, "0311");
    EXPECT_EQ(bare.status, "Active");
    EXPECT_EQ(bare.totalVolume, Money{});
    EXPECT_TRUE(bare.createdAt.isValid());
}

} // namespace
} // namespace tv
