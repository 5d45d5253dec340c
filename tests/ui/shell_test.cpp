#include "app_main.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"

#include <QtCore/QDir>
#include "core/routing/router_provider.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/preferences.h"
#include "core/platform/desktop/desktop_plugins.h"
#include "core/platform/plugin_registry.h"
#include "features/admin/screens/admin_login_screen.h"
#include "features/auth/screens/login_screen.h"
#include "features/onboarding/screens/onboarding_screen.h"
#include "features/onboarding/state/onboarding_seen.h"
#include "features/auth/screens/pin_unlock_screen.h"
#include "features/auth/state/auth_notifier.h"
#include "core/theme/theme_notifier.h"
#include "core/widgets/placeholder_page.h"
#include "core/widgets/router_view.h"
#include "features/splash/screens/splash_screen.h"
#include "l10n/locale_notifier.h"
#include "support/render_png.h"
#include "support/damaged_file.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"
#include "talvoro_app.h"
#include "ui/features/layout_faults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonDocument>
#include <QtCore/QSaveFile>
#include <QtNetwork/QTcpServer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

class ShellTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        registerPages();
    }
    void TearDown() override
    {
        root.reset();
        qApp->setLayoutDirection(Qt::LeftToRight);
        AppTest::TearDown();
    }
    TalvoroApp& makeRoot()
    {
        root = std::make_unique<TalvoroApp>();
        return *root;
    }
    std::unique_ptr<TalvoroApp> root;
};

TEST_F(ShellTest, AFirstStartShowsTheIntroductionAndLaterStartsTheLogin)
{
    Preferences::instance().remove(kOnboardingSeenKey);
    {
        auto& app = makeRoot();
        auto* splash = qobject_cast<SplashScreen*>(app.routerView().currentPage());
        ASSERT_TRUE(splash) << "the first page is the splash";
        splash->finishAnimations();
        test::expectSoundLayout("splash", app);
        test::renderPng(app, "splash");
        ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/onboarding"; }));
        EXPECT_TRUE(qobject_cast<OnboardingScreen*>(app.routerView().currentPage()));
    }
    root.reset();
    restartApp();
    markOnboardingSeen(Preferences::instance());
    auto& app = makeRoot();
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/login"; }));
    EXPECT_TRUE(qobject_cast<LoginScreen*>(app.routerView().currentPage()));
}

TEST_F(ShellTest, ASavedSessionWithAPinStartsBehindTheLockAndOpensWithIt)
{
    const UserProfile owner{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Sana Tariq", .email = "sana@shop.pk"};
    auto& secure = test::fakeSecureStorage().values;
    secure.insert("user_session", QString::fromUtf8(QJsonDocument(owner.toJson()).toJson(QJsonDocument::Compact)));
    secure.insert("pin_enabled", "true");
    secure.insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("2468"));
    test::run(localeProvider().setLocale("ur"));

    auto& app = makeRoot();
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/pin-unlock"; }));
    auto* lock = qobject_cast<PinUnlockScreen*>(app.routerView().currentPage());
    ASSERT_TRUE(lock);
    app.show();
    test::settle();
    test::expectSoundLayout("app_pin_unlock_urdu", app);
    test::renderPng(app, "app_pin_unlock_urdu");
    for (int digit : {2, 4, 6, 8})
        lock->keypadPress(digit);
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
    EXPECT_TRUE(authProvider().state().isPinVerified);
}

TEST_F(ShellTest, UrduLaysTheWindowOutRightToLeftAndTranslates)
{
    test::run(localeProvider().setLocale("ur"));
    auto& app = makeRoot();
    routerProvider().go("/staff_book");
    test::settle();
    EXPECT_EQ(qApp->layoutDirection(), Qt::RightToLeft);
    // The staff book is a page of its own now, no longer the later-version frame.
    QWidget* page = app.routerView().currentPage();
    ASSERT_TRUE(page);
    const auto labels = page->findChildren<QLabel*>();
    const bool translated = std::any_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text().contains(QChar(0x0627)); });
    EXPECT_TRUE(translated) << "the page's texts are Urdu";
    test::expectSoundLayout("placeholder_urdu_rtl", app);
    test::renderPng(app, "placeholder_urdu_rtl");

    test::run(localeProvider().setLocale("ur_roman"));
    test::settle();
    EXPECT_EQ(qApp->layoutDirection(), Qt::LeftToRight) << "Roman Urdu reads left to right";
}

TEST_F(ShellTest, DarkAndLightThemesRestyleTheWindow)
{
    auto& app = makeRoot();
    routerProvider().go("/inventory");
    test::run(themeProvider().changeTheme(ThemeType::dark));
    test::settle();
    EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor("#0F172A"));
    test::expectSoundLayout("placeholder_dark", app);
    test::renderPng(app, "placeholder_dark");
    test::run(themeProvider().changeTheme(ThemeType::light));
    test::settle();
    EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor("#F8FAFC"));
    test::expectSoundLayout("placeholder_light", app);
    test::renderPng(app, "placeholder_light");
}

TEST_F(ShellTest, AnUnusableDataFileIsShownOnEveryPage)
{
    ASSERT_TRUE(QDir().mkpath(home() + "/talvoro_offline.db"));
    auto& app = makeRoot();
    auto* warning = app.findChild<QLabel*>("storageWarning");
    ASSERT_TRUE(warning);
    EXPECT_TRUE(warning->isHidden());
    OfflineDatabase::instance().connection();
    EXPECT_FALSE(warning->isHidden());
    EXPECT_TRUE(warning->text().startsWith("Changes are not being saved: ")) << warning->text().toStdString();
    routerProvider().go("/inventory");
    test::expectSoundLayout("storage_warning", app);
    test::renderPng(app, "storage_warning");
}

TEST_F(ShellTest, WhileTheShopServerIsStartedAgainEveryPageSaysSo)
{
    // The launcher's server on this PC is down: nothing answers at its address.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    test::run(BackendClient::instance().initialize({url, QStringLiteral("pk-test")}));
    ASSERT_TRUE(QDir().mkpath(home() + "/server"));
    test::run(ConnectivityService::instance().initialize());
    auto& app = makeRoot();
    auto* bar = app.findChild<QWidget*>("shopServerBar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isHidden()) << "unreachable, but no restart is under way";

    const QString note = home() + "/server/restarting";
    {
        QFile f(note);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n" + url.toUtf8() + "\n");
    }
    ASSERT_TRUE(test::waitUntil([bar] { return !bar->isHidden(); }));
    auto* text = app.findChild<QLabel*>("shopServerText");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->text().startsWith("The shop server on this PC stopped and is being started again.")) << text->text().toStdString();
    routerProvider().go("/inventory");
    test::expectSoundLayout("shop_server_restarting", app);

    QFile::remove(note);
    ASSERT_TRUE(test::waitUntil([bar] { return bar->isHidden(); })) << "the launcher gave up its note";
}

TEST_F(ShellTest, WhileAnotherProgramHoldsTheShopServersPortEveryPageSaysWhy)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    test::run(BackendClient::instance().initialize({url, QStringLiteral("pk-test")}));
    ASSERT_TRUE(QDir().mkpath(home() + "/server"));
    test::run(ConnectivityService::instance().initialize());
    auto& app = makeRoot();
    auto* bar = app.findChild<QWidget*>("shopServerBar");
    auto* text = app.findChild<QLabel*>("shopServerText");
    ASSERT_TRUE(bar && text);
    const QString note = home() + "/server/restarting";
    const auto writeNote = [&](const QByteArray& why) {
        QSaveFile f(note);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(QCoreApplication::applicationPid()) + "\n" + url.toUtf8() + "\n" + why);
        ASSERT_TRUE(f.commit());
    };
    const QString taken = "Another program on this PC holds the shop server's port";

    writeNote("port-taken\n");
    ASSERT_TRUE(test::waitUntil([bar] { return !bar->isHidden(); }));
    EXPECT_TRUE(text->text().startsWith(taken)) << text->text().toStdString();
    routerProvider().go("/inventory");
    test::expectSoundLayout("shop_server_port_taken", app);

    // The port is free again, and the server is being started there.
    writeNote({});
    ASSERT_TRUE(test::waitUntil([text] { return text->text().startsWith("The shop server on this PC stopped"); })) << text->text().toStdString();
    EXPECT_FALSE(bar->isHidden());
    QFile::remove(note);
    ASSERT_TRUE(test::waitUntil([bar] { return bar->isHidden(); }));
}

TEST_F(ShellTest, ADamagedDataFileOffersAFreshStartThatKeepsIt)
{
    ASSERT_TRUE(test::writeDamagedDataFile(home() + "/talvoro_offline.db"));
    auto& app = makeRoot();
    OfflineDatabase::instance().connection();
    test::settle();
    auto* warning = app.findChild<QLabel*>("storageWarning");
    auto* fresh = app.findChild<QPushButton*>("storageStartFresh");
    auto* restore = app.findChild<QPushButton*>("storageRestoreBackup");
    ASSERT_TRUE(warning && fresh && restore);
    EXPECT_FALSE(warning->isHidden());
    EXPECT_TRUE(warning->text().contains("the data file is damaged")) << warning->text().toStdString();
    EXPECT_FALSE(fresh->isHidden());
    EXPECT_FALSE(restore->isHidden());
    routerProvider().go("/inventory");
    test::expectSoundLayout("storage_damaged", app);
    test::renderPng(app, "storage_damaged");

    fresh->click();
    test::settle();
    EXPECT_TRUE(OfflineDatabase::instance().isPersistent());
    EXPECT_TRUE(app.findChild<QWidget*>("storageWarningBar")->isHidden());
    EXPECT_EQ(QDir(home()).entryList({"talvoro_offline.damaged-*.db"}).size(), 1) << "the damaged file is kept beside the new one";
}

TEST_F(ShellTest, ALinkOfTheOwnSchemeOpensItsPageAtStartAndWhileRunning)
{
    // The operator console has no entry in the shop's menus: "talvoro://admin" is its way in.
    auto* links = static_cast<test::FakeDeepLinks*>(PluginRegistry::instance().get<DeepLinksPlugin>(plugin_names::deepLinks));
    ASSERT_TRUE(links);
    links->initial = QUrl(QStringLiteral("talvoro://admin"));
    auto& app = makeRoot();
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/admin");
    EXPECT_TRUE(qobject_cast<AdminLoginScreen*>(app.routerView().currentPage()));
    links->initial = QUrl();

    routerProvider().go("/");
    links->receive(QUrl(QStringLiteral("https://talvoro.app/admin")));
    EXPECT_NE(routerProvider().location(), "/admin") << "a link of another scheme leads nowhere";
    links->receive(QUrl(QStringLiteral("talvoro://admin/login")));
    test::settle();
    EXPECT_EQ(routerProvider().location(), "/admin/login");
}

TEST_F(ShellTest, TheDesktopHandsTheStartLinkOverAsAnArgument)
{
    struct Case {
        QStringList arguments;
        const char* link;
    };
    const Case cases[] = {
        {{"talvoro"}, ""},
        {{"talvoro", "talvoro://admin"}, "talvoro://admin"},
        {{"talvoro", "--verbose", "talvoro://notifications?x=1"}, "talvoro://notifications?x=1"},
        {{"talvoro://admin"}, ""}, // the program's own name is never a link
        {{"talvoro", "https://talvoro.app/admin", "/admin"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopDeepLinksPlugin::linkAmong(c.arguments).toString(), QString::fromLatin1(c.link)) << c.arguments.join(' ').toStdString();
}

TEST_F(ShellTest, ErrorViewPicture)
{
    auto& app = makeRoot();
    routerProvider().go("/add_expense_entry");
    test::settle();
    test::expectSoundLayout("error_view", app);
    test::renderPng(app, "error_view");
    EXPECT_EQ(app.routerView().currentPage()->objectName(), "ErrorView");
}

} // namespace
} // namespace tv
