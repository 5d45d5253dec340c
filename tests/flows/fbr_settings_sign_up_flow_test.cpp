// The tax-authority profile on the road a new shop takes: the owner signs up in the app's window
// while the profile is already loaded (the bill queue reads it half a minute after the start),
// sets the authority up on the settings screen, and the shop's counters paired with a PIN get
// the NTN and POS id but never the token; a cashier's counter is told its change was refused.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"
#include "core/widgets/snack_bar.h"
#include "features/business/state/business_notifier.h"
#include "features/tax_authority/state/fbr_settings_notifier.h"
#include "support/app_window_test.h"
#include "support/fake_plugins.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

const QString kShopToken = QStringLiteral("tok-REZ-SECRET-8812");

class FbrSettingsSignUpFlowTest : public test::AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        pagePictures = false;
        notice_log::clear();
    }
    void TearDown() override
    {
        root.reset();
        context().makeCurrent();
        while (!counters.empty())
            counters.pop_back();
        AppWindowTest::TearDown();
    }

    // The new owner's road to the dashboard, with the profile read while the e-mail code page
    // waits: before the account is signed in and before its business is chosen.
    void signUpWithTheProfileReadEarly()
    {
        email = uniqueEmail("sana");
        mobile = uniqueMobile();
        ASSERT_NO_FATAL_FAILURE(signUpOwner(email, mobile, "Sana Fabrics", [] {
            FbrSettingsNotifier& early = fbrSettingsProvider();
            ASSERT_TRUE(test::waitUntil([&early] { return !early.isLoading(); }));
        }));
        ASSERT_TRUE(businessProvider().state().activeBusiness());
        shop = businessProvider().state().activeBusiness()->id;
    }
    // The settings screen's saves, each with what the screen says: the switch, the tax profile
    // of step 1, and the production activation with the POS id and the token.
    void setUpTheAuthorityOnTheScreen()
    {
        startDetached(routerProvider().push(QStringLiteral("/fbr-settings")));
        ASSERT_TRUE(reach("/fbr-settings"));
        ASSERT_TRUE(test::waitUntil([this] { return find("fbrModuleSwitch") && find("fbrModuleSwitch")->isVisible(); }));
        click("fbrModuleSwitch");
        ASSERT_TRUE(test::waitUntil([this] { return serverProfile("is_enabled::text") == "true"; })) << notices().toStdString();

        SnackBar::clearLast();
        find<LabeledField>("fbrNtn")->setText("7249182-4");
        click("fbrSaveTaxProfile");
        ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
        EXPECT_EQ(SnackBar::lastText(), "Business Tax Profile saved successfully!");

        find<LabeledField>("fbrPosId")->setText("123456");
        find<LabeledField>("fbrToken")->setText(kShopToken);
        click("fbrActivateProduction");
        ASSERT_TRUE(test::waitUntil([] { return SnackBar::lastText() != "Business Tax Profile saved successfully!"; }));
        EXPECT_EQ(SnackBar::lastText(), "Production FBR Integration Activated!");
        pushHere();
    }

    static void pushHere()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
    }
    // A column of the shop's profile as the server keeps it; empty when it keeps none.
    QString serverProfile(const QString& column) const
    {
        return harness->sql("SELECT " + column + " FROM public.fbr_settings WHERE business_id = '" + shop + "'");
    }
    // The tables of every schema whose rows hold the text anywhere.
    QString tablesHolding(const QString& text) const
    {
        return harness->sql("SELECT coalesce(string_agg(table_schema || '.' || table_name, ','), '') FROM information_schema.tables "
                            "WHERE table_type = 'BASE TABLE' AND table_schema NOT IN ('pg_catalog', 'information_schema') "
                            "AND strpos(query_to_xml(format('SELECT * FROM %I.%I', table_schema, table_name), false, false, '')::text, '"
                            + text + "') > 0");
    }
    static QString notices()
    {
        return notice_log::recent().filter("fbr_settings").join("\n");
    }
    static QStringList refusals()
    {
        return notice_log::withPrefix(QStringLiteral("SyncEngine refused change notice: ")).filter("fbr_settings");
    }

    // Another PC of the shop, paired with a PIN the owner's PC issued for the role and level;
    // its keyring holds nothing of the owner's PC.
    AppContext* pairedCounter(const QString& name, const QString& role, int level)
    {
        context().makeCurrent();
        const std::optional<QString> pin = test::run(DeviceSessionService::instance().generate4DigitDevicePin(name, level, role));
        EXPECT_TRUE(pin.has_value()) << "no PIN for " << role.toStdString();
        if (!pin)
            return nullptr;
        counters.push_back(std::make_unique<AppContext>(home() + "/" + name));
        AppContext& pc = *counters.back();
        pc.makeCurrent();
        connectClient();
        test::fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
        test::fakeSecureStorage().values.remove(FbrSettingsNotifier::tokenKey(shop));
        pc.preferences().setValue(DeviceSessionService::kFingerprintPreference, QUuid::createUuid().toString(QUuid::WithoutBraces));
        test::run(pc.service<DeviceSessionService>().getDeviceFingerprint());
        const QVariantMap paired = test::run(pc.service<DeviceSessionService>().connectSubDeviceWith4DigitPin("0" + mobile, *pin));
        EXPECT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
        test::run(BusinessService::instance().setActiveBusinessId(shop));
        return &pc;
    }
    static FbrSettingsNotifier& loaded()
    {
        FbrSettingsNotifier& s = fbrSettingsProvider();
        EXPECT_TRUE(test::waitUntil([&s] { return !s.isLoading() && s.current(); }));
        return s;
    }

    QString email, mobile, shop;
    std::vector<std::unique_ptr<AppContext>> counters;
};

TEST_F(FbrSettingsSignUpFlowTest, TheOwnersSetUpReachesTheServerAndTheShopsCounters)
{
    ASSERT_NO_FATAL_FAILURE(signUpWithTheProfileReadEarly());
    ASSERT_NO_FATAL_FAILURE(setUpTheAuthorityOnTheScreen());
    EXPECT_EQ(serverProfile("ntn"), "7249182-4");
    EXPECT_EQ(serverProfile("pos_id"), "123456");
    EXPECT_EQ(serverProfile("environment"), "production");
    EXPECT_EQ(serverProfile("is_production_authorized::text"), "true");
    EXPECT_EQ(serverProfile("id"), FbrSettingsModel::defaultForBusiness(shop).id);
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.fbr_settings WHERE business_id NOT IN (SELECT id FROM public.businesses)"), "0");
    EXPECT_TRUE(refusals().isEmpty()) << refusals().join("\n").toStdString();
    EXPECT_EQ(tablesHolding(kShopToken), "") << "the token stays on the PC it was typed on";

    // A manager's counter gets the shop's profile, and its own change goes up over it.
    AppContext* manager = pairedCounter("manager-pc", "manager", 3);
    ASSERT_TRUE(manager);
    FbrSettingsNotifier& onManager = loaded();
    EXPECT_EQ(onManager.current()->businessId, shop);
    EXPECT_EQ(onManager.current()->ntn, "7249182-4");
    EXPECT_EQ(onManager.current()->posId, "123456");
    EXPECT_TRUE(onManager.current()->isProductionAuthorized);
    EXPECT_TRUE(onManager.current()->authToken.isEmpty()) << "the token is typed on each PC that reports";
    EXPECT_TRUE(test::run(onManager.setDefaultInvoiceMode("fbr")));
    pushHere();
    EXPECT_EQ(serverProfile("default_invoice_mode"), "fbr");
    EXPECT_EQ(serverProfile("pos_id"), "123456");
    EXPECT_TRUE(refusals().isEmpty()) << refusals().join("\n").toStdString();
    EXPECT_EQ(tablesHolding(kShopToken), "");
}

TEST_F(FbrSettingsSignUpFlowTest, ACashiersCounterIsToldItsChangeWasRefusedAndKeepsTheShops)
{
    ASSERT_NO_FATAL_FAILURE(signUpWithTheProfileReadEarly());
    ASSERT_NO_FATAL_FAILURE(setUpTheAuthorityOnTheScreen());

    AppContext* till = pairedCounter("till-pc", "cashier", 5);
    ASSERT_TRUE(till);
    FbrSettingsNotifier& onTill = loaded();
    ASSERT_EQ(onTill.current()->ntn, "7249182-4");
    FbrSettingsModel changed = *onTill.current();
    changed.ntn = "1111111-1";
    EXPECT_FALSE(test::run(onTill.saveSettings(changed))) << "a refused save is not a saved one";
    EXPECT_FALSE(test::run(onTill.toggleFbrModule(false)));
    EXPECT_EQ(onTill.current()->ntn, "7249182-4") << "the counter shows what the shop keeps";
    EXPECT_TRUE(onTill.current()->isEnabled);
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT ntn FROM fbr_settings WHERE business_id = ?", {shop}).toString(),
              "7249182-4");
    EXPECT_EQ(serverProfile("ntn"), "7249182-4");
    EXPECT_EQ(serverProfile("is_enabled::text"), "true");

    // Its next load shows the shop's profile too, not the refused change.
    test::run(onTill.loadSettings());
    EXPECT_EQ(onTill.current()->ntn, "7249182-4");
    EXPECT_TRUE(onTill.current()->isEnabled);
}

} // namespace
} // namespace tv
