/*
 * Drives the blocked-account page through its widgets and checks what each click causes: links
 * handed to the fake URL launcher, text and kind of the snack bar, and the router's location. The
 * fixture sets the helpline variable before a page is built through the page registry from an
 * argument map. The launcher, bar, router and signed-in state are shared by the whole application,
 * so tests that loop over rows reset what they read before each row. To see the page while it
 * waits, a test swaps in a status check that hangs on a gate until it is released.
 */
#include "core/config/build_settings.h"
#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "features/auth/screens/account_blocked_screen.h"
#include "features/auth/screens/verification_pages.h"
#include "features/auth/services/support_request.h"
#include "ui/features/screen_test.h"

#include <QtCore/QUrlQuery>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>

namespace tv {
namespace {

// English first, Urdu after the line break. The tests compare the whole string, so a bar that lost
// either language would fail.
const QString kStillBlocked = QStringLiteral("Account is still blocked. Please contact helpline to verify identity.\n"
                                             "اکاؤنٹ ابھی بھی بلاک ہے۔ برائے مہربانی ہیلپ لائن سے رابطہ کریں۔");
// Shown for the unknown answer, which also keeps the page where it is and differs from the blocked
// answer only in this text.
const QString kUnknown = QStringLiteral("This address is not known as an account. Please contact helpline to verify identity.\n"
                                        "یہ پتہ کسی اکاؤنٹ کا معلوم نہیں۔ برائے مہربانی ہیلپ لائن سے رابطہ کریں۔");

class AccountBlockedScreenTest : public test::ScreenTest {
protected:
    // The base class goes first. The number is given in its local form, while the tests expect it
    // rewritten: 0300-1234567 is shown as +92 300 1234567 and dialled as +923001234567.
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerVerificationPages();
        qputenv("TALVORO_SUPPORT_HELPLINE", "0300-1234567");
    }
    // Undoes SetUp in reverse. The variable belongs to the process, so leaving it set would carry
    // the helpline into whichever test runs next.
    void TearDown() override
    {
        qunsetenv("TALVORO_SUPPORT_HELPLINE");
        ScreenTest::TearDown();
    }
    static KitButton* button(QWidget& screen, const char* name) { return screen.findChild<KitButton*>(name); }
    static void click(QWidget& screen, const char* name) { QTest::mouseClick(button(screen, name), Qt::LeftButton); }
    // Builds the page by its registered name, so the keys of the argument map are exercised as
    // well as the widget. It needs the registration done in SetUp. Ownership moves from page to
    // screen through release(), which leaves a single owner for the widget.
    static std::unique_ptr<AccountBlockedScreen> make(const QVariantMap& args)
    {
        std::unique_ptr<QWidget> page(PageRegistry::instance().create("AccountBlockedScreen", args));
        auto screen = std::unique_ptr<AccountBlockedScreen>(qobject_cast<AccountBlockedScreen*>(page.release()));
        screen->resize(400, 800);
        screen->show();
        return screen;
    }
};

TEST_F(AccountBlockedScreenTest, TheSupportButtonsOpenTheHelplineAndAChatNamingTheAccount)
{
    struct Row {
        const char* what;
        QVariantMap args;
        // The account the chat message names: the e-mail if there is one, else the mobile number,
        // and no value when the view was given neither.
        std::optional<QString> named;
    };
    const Row rows[] = {
        {"e-mail and mobile", {{"email", "ali@bazaar.pk"}, {"mobile", "+92 3001234567"}}, "ali@bazaar.pk"},
        {"mobile only", {{"mobile", "+92 3001234567"}}, "+92 3001234567"},
        {"neither", {}, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto& launcher = test::fakeUrlLauncher();
        // The launcher outlives a row. Without this the two links of the row before would satisfy
        // the wait for two launches at once, and the old links would be checked.
        launcher.launched.clear();
        auto screen = make(row.args);
        EXPECT_EQ(screen->findChild<QLabel*>("helplineNumber")->text(), "+92 300 1234567");
        click(*screen, "callHelpline");
        click(*screen, "whatsAppSupport");
        // The links are awaited rather than read straight after the clicks. Their order follows
        // the clicks: index 0 is the call, index 1 the chat.
        ASSERT_TRUE(test::waitUntil([&] { return launcher.launched.size() == 2; }));
        EXPECT_EQ(launcher.launched[0], QUrl("tel:+923001234567"));
        const QUrl chat = launcher.launched[1];
        EXPECT_EQ(chat.host(), "wa.me");
        // The chat link takes the number in international form without the plus sign, whereas the
        // tel: link above keeps it.
        EXPECT_EQ(chat.path(), "/923001234567");
        // FullyDecoded turns the percent escapes of the link back into plain text, so it can be
        // compared with the message as it was composed, spaces, line breaks and Urdu letters
        // included.
        EXPECT_EQ(QUrlQuery(chat).queryItemValue("text", QUrl::FullyDecoded), SupportRequest::whatsAppMessage(row.named, std::nullopt));
        EXPECT_TRUE(SnackBar::lastText().isEmpty());
    }
}

TEST_F(AccountBlockedScreenTest, ALinkNoHandlerTakesIsReported)
{
    // With refuse set, both links fail to open, and the page has to tell the user in words what to
    // do instead.
    test::fakeUrlLauncher().refuse = true;
    auto screen = make({{"email", "ali@bazaar.pk"}});
    const std::pair<const char*, QString> buttons[] = {
        {"callHelpline", "This PC cannot make phone calls, so please call the helpline from your phone."},
        {"whatsAppSupport", "WhatsApp cannot be opened on this PC, so please message the helpline from your phone."},
    };
    for (const auto& [name, said] : buttons) {
        SCOPED_TRACE(name);
        // Clearing first matters for the second button: the wait below ends as soon as any text is
        // there, and the first button's message would do.
        SnackBar::clearLast();
        click(*screen, name);
        ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
        EXPECT_EQ(SnackBar::lastText(), said) << "one plain sentence, not the link";
        // The chat link carries its message percent-encoded, so a percent sign in the bar would
        // mean that the raw link had leaked into the text.
        EXPECT_FALSE(SnackBar::lastText().contains("%")) << "never the encoded address";
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    }
}

TEST_F(AccountBlockedScreenTest, WhileTheStoreSaysBlockedTheCheckSaysSoAndStays)
{
    auto screen = make({{"email", "ali@bazaar.pk"}});
    KitButton* check = button(*screen, "checkUnlocked");
    EXPECT_EQ(check->text(), "Check If Admin Unlocked (دوبارہ چیک کریں)");
    click(*screen, "checkUnlocked");
    // Not checking is also true before a check has begun, so the wait asks for a message too,
    // which proves that one ran to its end.
    ASSERT_TRUE(test::waitUntil([&] { return !screen->isChecking() && !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), kStillBlocked);
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    // No route was opened in this test, so the location is still empty; any other value would mean
    // the check had navigated.
    EXPECT_EQ(routerProvider().location(), QString());
    EXPECT_TRUE(check->isEnabled());
}

TEST_F(AccountBlockedScreenTest, TheCheckAsksForTheViewsAddressElseTheSignedInOnesAndShowsItIsWorking)
{
    struct Row {
        const char* what;
        QVariantMap args;
        bool signedIn;
        std::optional<QString> asked;
        AccountBlockCheck answer;
    };
    using enum AccountBlockCheck;
    // The address is chosen in order: the view's own e-mail, else the signed-in owner's, else
    // none. A mobile number alone does not count as an address, and an e-mail of two blanks counts
    // as missing, so both fall back to the owner's.
    const Row rows[] = {
        {"the view's address", {{"email", "sara@kiryana.pk"}}, true, "sara@kiryana.pk", blocked},
        {"the signed-in owner's", {{"mobile", "+92 3001234567"}}, true, "ali@bazaar.pk", free},
        {"a blank address: the signed-in owner's", {{"email", "  "}}, true, "ali@bazaar.pk", blocked},
        {"nobody's", {}, false, std::nullopt, blocked},
        {"an address the server does not confirm", {{"email", "nobody@bazaar.pk"}}, false, "nobody@bazaar.pk", unknown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        authProvider().setState(row.signedIn ? AuthState{}.copyWith({.currentUser = owner()}) : AuthState{});
        // Set again for each row because the free answer moves the router to /login, and the rows
        // after it expect to start from the blocked page.
        routerProvider().go("/account-blocked");
        SnackBar::clearLast();
        auto screen = make(row.args);
        test::Gate gate;
        // Two layers: the outer one tells whether the check was called at all, the inner one holds
        // the address it got. In the row for nobody the outer has a value and that value is an
        // empty optional.
        std::optional<std::optional<QString>> asked;
        const AccountBlockCheck answer = row.answer;
        // The outer lambda is a plain function, so it records the address at the moment of the
        // call. The coroutine it returns gets the gate and the answer as parameters, which are
        // copied into its frame, and then waits until the gate is released.
        screen->setStatusCheck([&](std::optional<QString> email) -> QCoro::Task<AccountBlockCheck> {
            asked = email;
            return [](test::Gate* g, AccountBlockCheck a) -> QCoro::Task<AccountBlockCheck> {
                co_await g->wait();
                co_return a;
            }(&gate, answer);
        });
        KitButton* check = button(*screen, "checkUnlocked");
        click(*screen, "checkUnlocked");
        // There is no wait before this line: the click itself has to reach the check, and the gate
        // then holds the page in its busy state for the expectations below.
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(*asked, row.asked);
        EXPECT_TRUE(screen->isChecking());
        EXPECT_EQ(check->text(), "Checking status...");
        EXPECT_TRUE(check->isBusy());
        EXPECT_FALSE(check->isEnabled());
        // A disabled widget drops mouse events, so a second click during the check must leave the
        // page as it is.
        click(*screen, "checkUnlocked");
        gate.release();
        ASSERT_TRUE(test::waitUntil([&] { return !screen->isChecking(); }));
        EXPECT_TRUE(check->isEnabled());
        if (row.answer == free) {
            EXPECT_EQ(SnackBar::lastText(), "Account unblocked by Admin! You can now log in.\nاکاؤنٹ ان بلاک کر دیا گیا ہے۔");
            EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
            EXPECT_EQ(routerProvider().location(), "/login");
        } else {
            EXPECT_EQ(SnackBar::lastText(), row.answer == unknown ? kUnknown : kStillBlocked);
            EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
            EXPECT_EQ(routerProvider().location(), "/account-blocked") << "the blocked page stays";
        }
    }
}

TEST_F(AccountBlockedScreenTest, OnlyTheReturnButtonLeaves)
{
    routerProvider().go("/account-blocked");
    auto screen = make({{"email", "ali@bazaar.pk"}});
    QTest::keyClick(screen.get(), Qt::Key_Escape);
    // Escape is sent to a button as well as to the page, since a key that the focused child
    // ignores travels up to its parents.
    QTest::keyClick(button(*screen, "returnToLogin"), Qt::Key_Escape);
    EXPECT_EQ(routerProvider().location(), "/account-blocked");
    click(*screen, "returnToLogin");
    EXPECT_EQ(routerProvider().location(), "/login");
}

TEST_F(AccountBlockedScreenTest, Pictures)
{
    renderLooks("account_blocked", [] { return new AccountBlockedScreen(QStringLiteral("ali@bazaar.pk")); });
    // A check that never answers; a local, gone before the application is.
    test::Gate never;
    renderLooks("account_blocked_checking", [] { return new AccountBlockedScreen(QStringLiteral("ali@bazaar.pk")); },
                [&never](QWidget& w) -> QWidget* {
                    auto& screen = static_cast<AccountBlockedScreen&>(w);
                    screen.setStatusCheck([&never](std::optional<QString>) -> QCoro::Task<AccountBlockCheck> {
                        // The gate goes in as an argument: a coroutine's parameters live in its frame.
                        return [](test::Gate* gate) -> QCoro::Task<AccountBlockCheck> {
                            co_await gate->wait();
                            co_return AccountBlockCheck::blocked;
                        }(&never);
                    });
                    // The click calls the check at once, so the hanging check has to be in place
                    // before it; otherwise the picture would show the page's own check.
                    click(screen, "checkUnlocked");
                    return nullptr;
                });
}

} // namespace
} // namespace tv
