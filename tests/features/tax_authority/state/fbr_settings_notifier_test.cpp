// The tax-authority profile store: first use, reads that survive a bad field, every change
// saved locally, the tier-1 rule, activation, a reload on a business switch, and a bearer token
// that lives in the secure store alone.
#include "features/tax_authority/state/fbr_settings_notifier.h"

#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/app_reset_service.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "core/utils/notice_log.h"
#include "features/backup/services/google_drive_backup_service.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QMutex>

#include <functional>

namespace tv {
namespace {

const QString kTaxShop = QStringLiteral("f0000000-0000-4000-8000-0000000000f1");
const QString kOtherTaxShop = QStringLiteral("f0000000-0000-4000-8000-0000000000f2");
const QString kSecretToken = QStringLiteral("tok-7Hq93-SECRET-xx41");

// Every message of the process while a test runs: the log sink the token must never reach.
QMutex fbrLogMutex;
QStringList fbrLogLines;
void fbrCaptureLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&fbrLogMutex);
    fbrLogLines << text;
}

class FbrSettingsNotifierTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Clock::setInstance(&clock);
        test::fakeConnectivity().set(false);
        test::fakeSecureStorage().values.clear();
        test::run(BusinessService::instance().setActiveBusinessId(kTaxShop));
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        Clock::setInstance(nullptr);
        AppTest::TearDown();
    }
    static FbrSettingsNotifier& settings()
    {
        FbrSettingsNotifier& s = fbrSettingsProvider();
        EXPECT_TRUE(test::waitUntil([&s] { return !s.isLoading(); }));
        return s;
    }
    SqliteConnection& db() { return context().service<OfflineDatabase>().connection(); }
    QList<QVariantMap> localRows(const QString& businessId)
    {
        return db().query("SELECT * FROM fbr_settings WHERE business_id = ?", {businessId});
    }
    FbrSettingsModel storedProfile(const QString& businessId)
    {
        const auto rows = localRows(businessId);
        EXPECT_EQ(rows.size(), 1);
        return rows.isEmpty() ? FbrSettingsModel{} : FbrSettingsModel::fromJson(QJsonObject::fromVariantMap(rows.first()));
    }
    void switchTo(const QString& businessId)
    {
        test::run(BusinessService::instance().setActiveBusinessId(businessId));
        test::run(AppResetService::instance().reloadAllAppData());
    }
    // The local file and its write-ahead log as bytes: what a copy of the PC's disk holds.
    QByteArray databaseBytes()
    {
        QByteArray bytes;
        const QString path = context().service<OfflineDatabase>().filePath();
        for (const QString& file : {path, path + "-wal"}) {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                bytes += f.readAll();
        }
        return bytes;
    }

    test::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(12, 0))};
};

TEST_F(FbrSettingsNotifierTest, FirstUseOfflineShowsTheDefaultProfileAndTheFirstSaveWritesIt)
{
    const FbrSettingsNotifier& s = settings();
    ASSERT_TRUE(s.current());
    EXPECT_TRUE(s.loadError().isEmpty());
    const FbrSettingsModel& p = *s.current();
    EXPECT_EQ(p.id, FbrSettingsModel::defaultForBusiness(kTaxShop).id);
    EXPECT_EQ(p.businessId, kTaxShop);
    EXPECT_FALSE(p.isEnabled);
    EXPECT_EQ(p.defaultInvoiceMode, "normal");
    EXPECT_EQ(p.businessCategory, "Retailer");
    EXPECT_EQ(p.environment, "sandbox");
    EXPECT_EQ(p.taxRate, 18.0);
    // Queued, a default would go up over the shop's real profile, or under a business the
    // server does not know yet.
    EXPECT_TRUE(localRows(kTaxShop).isEmpty()) << "the default is not written";
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'fbr_settings'").toInt(), 0) << "nor queued";

    FbrSettingsNotifier& changing = fbrSettingsProvider();
    ASSERT_TRUE(test::run(changing.toggleFbrModule(true)));
    EXPECT_EQ(storedProfile(kTaxShop).id, p.id) << "the first save writes the profile";
    EXPECT_TRUE(storedProfile(kTaxShop).isEnabled);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'fbr_settings'").toInt(), 1) << "and queues it";
}

// Loaded before this PC's business was chosen (while the account was being made): a save goes
// under the business active now, never under the one chosen before.
TEST_F(FbrSettingsNotifierTest, ASaveGoesUnderTheBusinessActiveNow)
{
    FbrSettingsNotifier& s = settings();
    ASSERT_EQ(s.current()->businessId, kTaxShop);
    test::run(BusinessService::instance().setActiveBusinessId(kOtherTaxShop));

    // The screen's step 1 hands over the whole profile it showed: the default of the business
    // before, which the new business's own default takes in.
    FbrSettingsModel shown = *s.current();
    shown.ntn = "7249182-4";
    ASSERT_TRUE(test::run(s.saveSettings(shown)));
    EXPECT_EQ(s.current()->businessId, kOtherTaxShop);
    EXPECT_EQ(storedProfile(kOtherTaxShop).ntn, "7249182-4");
    EXPECT_EQ(storedProfile(kOtherTaxShop).id, FbrSettingsModel::defaultForBusiness(kOtherTaxShop).id);
    EXPECT_TRUE(localRows(kTaxShop).isEmpty()) << "nothing for the business chosen before";

    // The switch applies its change to the active business's own profile.
    test::run(BusinessService::instance().setActiveBusinessId(kTaxShop));
    ASSERT_TRUE(test::run(s.toggleFbrModule(true)));
    EXPECT_EQ(s.current()->businessId, kTaxShop);
    EXPECT_TRUE(storedProfile(kTaxShop).isEnabled);
    EXPECT_TRUE(storedProfile(kTaxShop).ntn.isEmpty());
    EXPECT_FALSE(storedProfile(kOtherTaxShop).isEnabled);

    // A stored profile of another business never goes over this one's.
    test::run(BusinessService::instance().setActiveBusinessId(kOtherTaxShop));
    FbrSettingsModel stale = *s.current();
    stale.ntn = "1111111-1";
    EXPECT_FALSE(test::run(s.saveSettings(stale)));
    EXPECT_EQ(s.current()->businessId, kOtherTaxShop) << "the active business's own is shown";
    EXPECT_EQ(s.current()->ntn, "7249182-4");
    EXPECT_EQ(storedProfile(kOtherTaxShop).ntn, "7249182-4");
    EXPECT_TRUE(storedProfile(kTaxShop).ntn.isEmpty());
}

// A sign-up starts from an empty PC: the reset of that fresh start has no reload of its own.
TEST_F(FbrSettingsNotifierTest, AfterThePcsDataIsClearedTheProfileLoadsAgain)
{
    FbrSettingsNotifier& s = settings();
    ASSERT_TRUE(test::run(s.toggleFbrModule(true)));
    AppResetService::instance().clearAllAppData();
    ASSERT_TRUE(test::waitUntil([&s] { return !s.isLoading() && s.current(); })) << "the settings stay on their spinner";
    EXPECT_FALSE(s.current()->isEnabled) << "nothing of the cleared profile";
}

TEST_F(FbrSettingsNotifierTest, AStoredRowWithOneBadFieldStillLoads)
{
    db().run("INSERT INTO fbr_settings (id, business_id, is_enabled, ntn, tax_rate, environment, eligibility_criteria) "
             "VALUES ('fbr_x', ?, 1, '7249182-4', 'eighteen', 'Production', '{\"chain_store\":true')",
             {kTaxShop});
    const FbrSettingsNotifier& s = settings();
    ASSERT_TRUE(s.current()) << s.loadError().toStdString();
    EXPECT_TRUE(s.loadError().isEmpty());
    EXPECT_EQ(s.current()->id, "fbr_x");
    EXPECT_TRUE(s.current()->isEnabled);
    EXPECT_EQ(s.current()->ntn, "7249182-4");
    EXPECT_EQ(s.current()->taxRate, 18.0) << "the unreadable rate keeps its default";
    EXPECT_FALSE(s.current()->chainStore) << "undecodable criteria are all false";
    EXPECT_TRUE(s.current()->isProduction());
}

TEST_F(FbrSettingsNotifierTest, EveryOperationSavesTheChangedProfile)
{
    struct Step {
        const char* what;
        std::function<QCoro::Task<bool>(FbrSettingsNotifier&)> run;
        std::function<bool(const FbrSettingsModel&)> holds;
    };
    const Step steps[] = {
        {"module on", [](auto& n) { return n.toggleFbrModule(true); }, [](const auto& p) { return p.isEnabled; }},
        {"invoice mode", [](auto& n) { return n.setDefaultInvoiceMode("fbr"); }, [](const auto& p) { return p.defaultInvoiceMode == "fbr"; }},
        {"environment", [](auto& n) { return n.setEnvironment("production"); }, [](const auto& p) { return p.isProduction() && p.isEnabled; }},
        {"back to sandbox keeps the rest", [](auto& n) { return n.setEnvironment("sandbox"); },
         [](const auto& p) { return p.isSandbox() && p.defaultInvoiceMode == "fbr"; }},
        {"module off", [](auto& n) { return n.toggleFbrModule(false); }, [](const auto& p) { return !p.isEnabled; }},
        {"a whole profile", [](auto& n) {
             FbrSettingsModel p = *n.current();
             p.ntn = "7249182-4";
             p.strn = "32-77-8761-234-51";
             p.taxRate = 17;
             return n.saveSettings(p);
         },
         [](const auto& p) { return p.ntn == "7249182-4" && p.strn == "32-77-8761-234-51" && p.taxRate == 17.0; }},
    };
    FbrSettingsNotifier& s = settings();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clock.advance(std::chrono::minutes(1));
        EXPECT_TRUE(test::run(step.run(s)));
        ASSERT_TRUE(s.current());
        EXPECT_TRUE(step.holds(*s.current())) << "published";
        EXPECT_EQ(s.current()->updatedAt, clock.now()) << "stamped";
        EXPECT_TRUE(step.holds(storedProfile(kTaxShop))) << "stored";
    }
    restartApp();
    test::run(BusinessService::instance().setActiveBusinessId(kTaxShop));
    EXPECT_EQ(settings().current()->ntn, "7249182-4") << "the next start loads what was saved";
}

TEST_F(FbrSettingsNotifierTest, TheTierOneFlagFollowsTheCriteria)
{
    struct Step {
        const char* what;
        FbrEligibilityChange change;
        bool tier1;
    };
    const Step steps[] = {
        {"a mall location", {.mall = true}, true},
        {"a card terminal too", {.card = true}, true},
        {"no mall, the terminal still counts", {.mall = false}, true},
        {"the last true criterion unchecked", {.card = false}, false},
        {"unchanged criteria", {}, false},
        {"electricity alone", {.electricity = true}, true},
        {"all false at once", {.mall = false, .area = false, .chain = false, .card = false, .electricity = false}, false},
    };
    FbrSettingsNotifier& s = settings();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_TRUE(test::run(s.updateEligibility(step.change)));
        EXPECT_EQ(s.current()->isTier1Retailer, step.tier1);
        EXPECT_EQ(storedProfile(kTaxShop).isTier1Retailer, step.tier1);
    }
    EXPECT_FALSE(s.current()->mallLocation);
    EXPECT_TRUE(s.current()->electricityBillExceeded == false);
}

TEST_F(FbrSettingsNotifierTest, ActivationSavesProductionWhateverTheToken)
{
    struct Case {
        const char* what;
        QString token, posId;
    };
    const Case cases[] = {{"an empty token", "", "  123456 "}, {"a token with blanks", "  " + kSecretToken + " ", "123457"}};
    FbrSettingsNotifier& s = settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(test::run(s.activateProduction(c.token, c.posId)));
        const FbrSettingsModel& p = *s.current();
        EXPECT_EQ(p.posId, c.posId.trimmed());
        EXPECT_EQ(p.authToken, c.token.trimmed());
        EXPECT_EQ(p.environment, "production");
        EXPECT_TRUE(p.isProductionAuthorized);
        EXPECT_TRUE(p.isEnabled);
        const FbrSettingsModel stored = storedProfile(kTaxShop);
        EXPECT_TRUE(stored.isProductionAuthorized && stored.isEnabled && stored.isProduction());
        EXPECT_EQ(stored.posId, c.posId.trimmed());
    }
}

TEST_F(FbrSettingsNotifierTest, AFailedTestLeavesAnEarlierPassStanding)
{
    FbrSettingsNotifier& s = settings();
    FbrSettingsModel p = *s.current();
    p.sandboxTested = true;
    p.sandboxTestedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
    ASSERT_TRUE(test::run(s.saveSettings(p)));
    // No NTN: no test can pass.
    const FbrTestResult result = test::run(s.testSandbox());
    EXPECT_FALSE(result.success);
    EXPECT_TRUE(s.current()->sandboxTested);
    EXPECT_EQ(*s.current()->sandboxTestedAt, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
}

TEST_F(FbrSettingsNotifierTest, ABusinessSwitchLoadsTheOtherBusinessProfile)
{
    FbrSettingsNotifier& s = settings();
    ASSERT_TRUE(test::run(s.activateProduction(kSecretToken, "123456")));
    switchTo(kOtherTaxShop);
    ASSERT_TRUE(test::waitUntil([&s] { return !s.isLoading() && s.current() && s.current()->businessId == kOtherTaxShop; }))
        << "still showing the first business";
    EXPECT_FALSE(s.current()->isEnabled);
    EXPECT_TRUE(s.current()->posId.isEmpty());
    EXPECT_TRUE(s.current()->authToken.isEmpty()) << "a token belongs to its business";
    switchTo(kTaxShop);
    ASSERT_TRUE(test::waitUntil([&s] { return !s.isLoading() && s.current() && s.current()->businessId == kTaxShop; }));
    EXPECT_EQ(s.current()->authToken, kSecretToken);
    EXPECT_TRUE(s.current()->isProductionAuthorized);
}

// The token is entered on this PC and stays in its secure store: not in the table, the queue,
// the database file or the log; the next start reads it back from the store.
TEST_F(FbrSettingsNotifierTest, TheTokenLivesInTheSecureStoreAlone)
{
    {
        QMutexLocker lock(&fbrLogMutex);
        fbrLogLines.clear();
    }
    const QtMessageHandler previous = qInstallMessageHandler(fbrCaptureLog);
    notice_log::clear();
    FbrSettingsNotifier& s = settings();
    ASSERT_TRUE(test::run(s.activateProduction(kSecretToken, "123456")));
    FbrSettingsModel p = *s.current();
    p.ntn = "7249182-4";
    ASSERT_TRUE(test::run(s.saveSettings(p)));
    test::run(s.testSandbox());
    test::run(s.loadSettings());
    qInstallMessageHandler(previous);

    EXPECT_EQ(test::fakeSecureStorage().values.value(FbrSettingsNotifier::tokenKey(kTaxShop)), kSecretToken);
    for (const QVariantMap& row : localRows(kTaxShop))
        EXPECT_TRUE(row.value("auth_token").toString().isEmpty());
    const auto queued = db().query("SELECT payload FROM _sync_queue");
    ASSERT_FALSE(queued.isEmpty());
    for (const QVariantMap& row : queued)
        EXPECT_FALSE(row.value("payload").toString().contains(kSecretToken)) << row.value("payload").toString().toStdString();
    const auto audit = db().query("SELECT * FROM fbr_audit_logs");
    for (const QVariantMap& row : audit)
        EXPECT_FALSE(QJsonDocument(QJsonObject::fromVariantMap(row)).toJson().contains(kSecretToken.toUtf8()));
    EXPECT_FALSE(databaseBytes().contains(kSecretToken.toUtf8())) << "the database file holds the token";
    {
        QMutexLocker lock(&fbrLogMutex);
        EXPECT_FALSE(fbrLogLines.join('\n').contains(kSecretToken));
    }
    EXPECT_FALSE(notice_log::recent().join('\n').contains(kSecretToken));
    const BackupSnapshot backup = test::run(GoogleDriveBackupService::instance().generateBackupPayload());
    EXPECT_FALSE(backup.json.contains(kSecretToken.toUtf8())) << "a backup file carries the token";

    restartApp();
    test::run(BusinessService::instance().setActiveBusinessId(kTaxShop));
    ASSERT_TRUE(settings().current());
    EXPECT_EQ(settings().current()->authToken, kSecretToken) << "read back from the secure store";
    EXPECT_EQ(settings().current()->posId, "123456");
}

TEST_F(FbrSettingsNotifierTest, AnOldRowsPlainTokenMovesToTheSecureStore)
{
    FbrSettingsModel old = FbrSettingsModel::defaultForBusiness(kTaxShop);
    old.posId = "123456";
    QVariantMap row = old.toJson().toVariantMap();
    row.insert("auth_token", kSecretToken);
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("fbr_settings", old.id, row)));

    const FbrSettingsNotifier& s = settings();
    ASSERT_TRUE(s.current());
    EXPECT_EQ(s.current()->authToken, kSecretToken) << "the token is still used";
    EXPECT_EQ(test::fakeSecureStorage().values.value(FbrSettingsNotifier::tokenKey(kTaxShop)), kSecretToken);
    EXPECT_TRUE(localRows(kTaxShop).first().value("auth_token").isNull()) << "the row is rewritten without it";
    for (const QVariantMap& q : db().query("SELECT payload FROM _sync_queue WHERE status IN ('pending', 'failed')"))
        EXPECT_FALSE(q.value("payload").toString().contains(kSecretToken)) << "a waiting change still carries it";
}

TEST_F(FbrSettingsNotifierTest, AnOldTokenStaysInItsRowWhileTheSecureStoreFails)
{
    FbrSettingsModel old = FbrSettingsModel::defaultForBusiness(kTaxShop);
    QVariantMap row = old.toJson().toVariantMap();
    row.insert("auth_token", kSecretToken);
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("fbr_settings", old.id, row)));
    test::fakeSecureStorage().failingKeys.insert(FbrSettingsNotifier::tokenKey(kTaxShop));

    const FbrSettingsNotifier& s = settings();
    test::fakeSecureStorage().failingKeys.clear();
    ASSERT_TRUE(s.current());
    EXPECT_EQ(s.current()->authToken, kSecretToken);
    EXPECT_EQ(localRows(kTaxShop).first().value("auth_token").toString(), kSecretToken) << "not dropped before it is kept elsewhere";
}

TEST_F(FbrSettingsNotifierTest, ASaveThatCannotKeepTheTokenAnswersFalse)
{
    FbrSettingsNotifier& s = settings();
    test::fakeSecureStorage().failingKeys.insert(FbrSettingsNotifier::tokenKey(kTaxShop));
    notice_log::clear();
    EXPECT_FALSE(test::run(s.activateProduction(kSecretToken, "123456")));
    EXPECT_EQ(notice_log::withPrefix("Failed to save FBR settings: ").size(), 1);
    test::fakeSecureStorage().failingKeys.clear();
    // Without a token to keep, the same save goes through.
    EXPECT_TRUE(test::run(s.activateProduction("", "123456")));
}

} // namespace
} // namespace tv
