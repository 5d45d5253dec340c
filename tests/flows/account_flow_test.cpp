// The running application against the real backend, driven the way a shop owner uses it: sign
// up, confirm the e-mail code, set the PIN, register the business, then sign in again on a
// second PC by mobile number. Pictures of every page land in build/shots.
#include "app_main.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sync_engine.h"
#include "core/routing/router_provider.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/router_view.h"
#include "core/widgets/snack_bar.h"
#include "features/auth/screens/pin_unlock_screen.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/pin_code_field.h"
#include "features/business/state/business_notifier.h"
#include "features/onboarding/state/onboarding_seen.h"
#include "features/shell/widgets/app_drawer.h"
#include "features/shell/widgets/desktop_header.h"
#include "features/shell/widgets/desktop_layout_scaffold.h"
#include "features/shell/widgets/desktop_sidebar.h"
#include "l10n/locale_notifier.h"
#include "local/local_shop_server.h"
#include "support/app_window_test.h"
#include "support/console_text.h"
#include "support/render_png.h"
#include "support/test_paths.h"
#include "talvoro_app.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <cstdio>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Works the pages through named fields and buttons and waits with reach() for the route that
// should follow. Results are then checked in the application's state, in the server's tables
// through harness->sql(), or in the console of a shop server started by the test. A test that
// needs another PC adds a context with its own home folder to pcs.
class AccountFlowTest : public test::AppWindowTest {
protected:
    void TearDown() override
    {
        // The window goes before the contexts, so that no page outlives the context it was running
        // on.
        root.reset();
        // Removes the newest context first. Clearing the vector in one call would leave the order
        // of destruction open.
        while (!pcs.empty())
            pcs.pop_back();
        AppWindowTest::TearDown();
    }

    // Owns the contexts of further PCs and stays empty in tests that use only one.
    std::vector<std::unique_ptr<AppContext>> pcs;
};

TEST_F(AccountFlowTest, SignUpOnOnePcAndSignInOnAnother)
{
    const QString email = uniqueEmail("sana");
    const QString mobile = uniqueMobile();

    // A fatal assertion inside a helper only returns from that helper. This wrapper ends the test
    // as well, so the steps below do not run on a sign-up that failed halfway.
    ASSERT_NO_FATAL_FAILURE(signUpOwner(email, mobile, "Sana Fabrics"));
    ASSERT_TRUE(businessProvider().state().activeBusiness());
    EXPECT_EQ(businessProvider().state().activeBusiness()->name, "Sana Fabrics");
    // Kept as a copy, because after the switch businessProvider() is asked again for the state of
    // the second PC, and the two ids are compared at the end.
    const QString shop = businessProvider().state().activeBusiness()->id;
    // Read from the server's table, which shows that the business did not stay on the first PC
    // alone.
    EXPECT_EQ(harness->sql("SELECT name FROM public.businesses WHERE id = '" + shop + "'"), "Sana Fabrics");

    // A second PC, in Urdu: the number, then the code that went to Sana's own address.
    root.reset();
    test::fakeSecureStorage().values.clear(); // the other PC's keyring holds nothing of Sana's
    pcs.push_back(std::make_unique<AppContext>(home() + "/counter-2"));
    // The new home folder knows nothing of earlier visits; with this mark the start leads to the
    // login page. Mark, connection and language are all set before start().
    markOnboardingSeen(pcs.back()->preferences());
    connectClient();
    test::run(localeProvider().setLocale("ur"));
    start();
    ASSERT_TRUE(reach("/login"));
    type("mobileField", mobile);
    shot("flow_login_urdu");
    click("secureAccessButton");
    ASSERT_TRUE(test::waitUntil([&] { return authProvider().awaitingMobileCode().has_value(); })) << "no code step";
    typeCode("loginCodeField", harness->lastCodeFor(email));
    shot("flow_login_code_urdu");
    ASSERT_TRUE(reach("/pin-unlock")) << location().toStdString();
    shot("flow_pin_unlock_urdu");
    auto* lock = qobject_cast<PinUnlockScreen*>(page());
    ASSERT_TRUE(lock);
    // The keypad: the last digit opens the workspace, and the lock page goes away.
    for (const int digit : {2, 5, 8, 0})
        lock->keypadPress(digit);
    ASSERT_TRUE(reach("/dashboard")) << location().toStdString();
    // The second PC began with an empty home folder and keyring, so it can know this id only from
    // the server.
    EXPECT_EQ(businessProvider().state().activeBusinessId, shop) << "the same business on the second PC";
}

TEST_F(AccountFlowTest, TheNewOwnerLandsInTheFrameAndBacksUpForReal)
{
    ASSERT_NO_FATAL_FAILURE(signUpOwner(uniqueEmail("frame"), uniqueMobile(), "Sana Fabrics"));
    test::settle();
    auto* frame = page() ? page()->findChild<DesktopLayoutScaffold*>() : nullptr;
    ASSERT_TRUE(frame) << "the dashboard stands in the frame";
    EXPECT_TRUE(frame->isFramed());
    // The frame can be there before the business name has reached the sidebar, so the text is
    // waited for and not read once.
    ASSERT_TRUE(test::waitUntil([&] { return frame->sidebar()->findChild<QLabel*>("sidebarBusinessName")->text() == "Sana Fabrics"; }));
    EXPECT_TRUE(frame->header()->titleLabel()->text().startsWith("Welcome Back, Sana Tariq"));
    shot("flow_frame_dashboard");

    // A change made on this PC, then "Backup Data": it is on the server afterwards, and only then
    // does the drawer say so.
    const QString shop = businessProvider().state().activeBusiness()->id;
    const QVariantMap customer{{"business_id", shop}, {"name", "Khalid"}, {"phone_number", "03001112223"}};
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Writes to the local database only. The row reaches the server through the backup entry
    // further down, which is what the SQL check on customers proves.
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", id, customer)));
    root->resize(600, 900);
    test::settle();
    // At 600 pixels wide the same scaffold drops its frame, and the drawer takes over from the
    // sidebar.
    EXPECT_FALSE(frame->isFramed()) << "phone width";
    AppDrawer::open(page());
    test::settle();
    shot("flow_phone_drawer");
    // The entry is picked by position, counted from zero, and has to be "Backup Data". Adding or
    // moving an entry before it makes this run a different one.
    test::run(AppDrawer::runEntry(page(), drawerEntries()[9]));
    EXPECT_EQ(SnackBar::lastText(), "Data synced with cloud!");
    EXPECT_EQ(harness->sql("SELECT name FROM public.customers WHERE id = '" + id + "'"), "Khalid");
    // Nothing is left waiting, neither the customer nor any other change made on this PC.
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 0);
}

TEST_F(AccountFlowTest, ThreeWrongCodesShowTheBlockedPage)
{
    const QString email = uniqueEmail("bilal");
    start();
    ASSERT_TRUE(reach("/login"));
    click("registerNowLink");
    ASSERT_TRUE(reach("/signup"));
    type("fullNameField", "Bilal Ahmed");
    type("emailField", email);
    // A 3 and nine more digits. The random part runs from 100000000 to 999999998, so it has nine
    // digits each time and the whole number has ten. It is random so that runs are unlikely to
    // share a mobile number.
    type("mobileField", QStringLiteral("3") + QString::number(100000000 + QRandomGenerator::global()->bounded(899999999)));
    type("cnicField", "3520298765431");
    type("addressField", "Plot 7, Saddar, Rawalpindi");
    click("registerProfileButton");
    ASSERT_TRUE(reach("/verify-email-otp"));
    // Picks a code sure to be wrong: should the server have issued 000000, 111111 is typed
    // instead.
    const QString wrong = harness->lastCodeFor(email) == "000000" ? "111111" : "000000";
    for (int i = 0; i < 3; ++i) {
        auto* field = find<PinCodeField>("pinCodeField");
        ASSERT_TRUE(field);
        // After a wrong code the field has to be enabled and empty again. Typing sooner could lose
        // digits or mix them with the old ones, and the attempt would not count as one of the
        // three.
        ASSERT_TRUE(test::waitUntil([&] { return field->isEnabled() && field->pin().isEmpty(); }));
        typeCode("pinCodeField", wrong);
        test::settle();
    }
    ASSERT_TRUE(test::waitUntil([&] { return find<QWidget>("AccountBlockedScreen") != nullptr; })) << "no blocked page";
    shot("flow_account_blocked");
    // Only the layout direction is turned round for the second picture; the language stays as it
    // was.
    qApp->setLayoutDirection(Qt::RightToLeft);
    shot("flow_account_blocked_rtl");
}

// What a newcomer does after scripts/run: the shop server on this PC, sign-up, and the code read
// off the server's console (the terminal) on to the business wizard.
TEST_F(AccountFlowTest, ANewcomerSignsUpOnTheShopServerOfThisPcWithTheCodeFromTheConsole)
{
    QTemporaryDir shopHome(QDir::tempPath() + QStringLiteral("/talvoro-shop-XXXXXX"));
    // As root PostgreSQL runs as "postgres", who must pass through to its folder.
    QFile::setPermissions(shopHome.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ExeGroup | QFileDevice::ExeOther);
    // An unnamed temporary file plays the terminal: the server prints to it and the test reads it
    // back. The test owns it and closes it at the end, after the server has stopped.
    std::FILE* console = std::tmpfile();
    ASSERT_TRUE(console);
    tvb::LocalShopServer server(shopHome.path(), test::binDir(), console);
    QString why;
    ASSERT_TRUE(server.start(&why)) << why.toStdString();
    // Points the client at the server just started, so this must come after start() has succeeded
    // and before the first page opens.
    test::run(BackendClient::instance().initialize(BuildSettings{server.url(), server.publishableKey()}));
    const auto consoleText = [console] { return test::consoleTextOf(console); };

    const QString email = uniqueEmail("nida");
    start();
    ASSERT_TRUE(reach("/login")) << location().toStdString();
    click("registerNowLink");
    ASSERT_TRUE(reach("/signup"));
    type("fullNameField", "Nida Khan");
    type("emailField", email);
    type("mobileField", QStringLiteral("3") + QString::number(100000000 + QRandomGenerator::global()->bounded(899999999)));
    type("cnicField", "3520212345671");
    type("addressField", "Shop 3, Liberty Market, Lahore");
    click("registerProfileButton");
    ASSERT_TRUE(reach("/verify-email-otp")) << location().toStdString();
    // The server said where its code went, so the page sends the newcomer to the right window.
    auto* prompt = find<QLabel>("codePrompt");
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->text().contains("The code was printed in the window that runs the shop server")) << prompt->text().toStdString();
    EXPECT_FALSE(prompt->text().contains("sent to")) << "no mail went out";
    shot("flow_local_server_email_code");
    // The console shows the address masked, with only its first letter and domain. The multiline
    // option lets ^ and $ match at every line, so the code is found among the server's other
    // output.
    const QRegularExpression line(QStringLiteral("^Sign-in code for n\\*\\*\\*@shop\\.pk: (\\d{6})$"), QRegularExpression::MultilineOption);
    QString code;
    // The condition also stores the code. Without a match captured(1) is empty, so the wait goes
    // on until the line has been printed.
    ASSERT_TRUE(test::waitUntil([&] { return !(code = line.match(consoleText()).captured(1)).isEmpty(); }))
        << "console: " << consoleText().toStdString();
    typeCode("pinCodeField", code);
    ASSERT_TRUE(reach("/pin-setup")) << location().toStdString();
    // The PIN is typed twice, once to choose it and once to confirm it, and both must be the same
    // to go on to the business wizard.
    typeCode("pinCodeField", "1470");
    click("pinContinue");
    typeCode("pinCodeField", "1470");
    click("pinContinue");
    ASSERT_TRUE(reach("/add-business")) << location().toStdString();
    shot("flow_local_server_wizard");
    // The window closes first, while its server is still running, and then the server stops. The
    // console is read after that, so the count covers everything it printed.
    root.reset();
    server.stop();
    EXPECT_EQ(consoleText().count(QStringLiteral("Sign-in code for")), 1) << "the code was shown once";
    std::fclose(console);
}

} // namespace
} // namespace tv
