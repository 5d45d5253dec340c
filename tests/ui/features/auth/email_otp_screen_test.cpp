/*
 * Checks the page that takes a six-digit code sent for an e-mail address, mostly with scripted
 * store calls that answer as told and record their arguments. Digits are typed as key presses, and
 * the sixth one starts the check without a button. A refusal counts towards the limit of three,
 * after which the page turns into the blocked view; an acceptance replaces the route according to
 * the mode the page was opened in. The fake clock drives the wait before a code can be sent again.
 * Results are read from the snack bar, the warning band, the router and the sign-in state.
 */
#include "core/routing/router_provider.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "features/auth/screens/account_blocked_screen.h"
#include "features/auth/screens/email_otp_screen.h"
#include "features/auth/screens/verification_pages.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/pin_code_field.h"
#include "support/fake_clock.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

namespace tv {
namespace {

using namespace std::chrono_literals;

const QString kEmail = QStringLiteral("ali@bazaar.pk");

// Store calls that answer as told and keep what they were asked.
struct ScriptedStore {
    // False by default, so a store that a test leaves alone refuses every code.
    bool accept = false;
    bool blockedAlready = false;
    struct Verify {
        QString email, code;
        bool isForgotPin, isPinChallenge, isSignup;
    };
    QList<Verify> verified;
    // One entry for each call, so its size shows whether an account was blocked once or
    // repeatedly.
    QStringList blocked;
    // Kept from the latest check so that a test can still call it after the page has been
    // destroyed.
    EmailOtpScreen::DiscardConfirm lastConfirm;

    // The returned calls hold a pointer to this store, so it has to outlive the page that uses
    // them. Tests therefore declare the store before the screen, which makes the screen go first.
    EmailOtpScreen::StoreCalls calls()
    {
        // These lambdas are plain functions: they record their arguments at once and return a
        // coroutine that has its value as a parameter, so nothing depends on the captures later.
        // accept and blockedAlready are read at the time of the call, not when calls() runs.
        return {
            .verifyEmailOtp = [this](QString email, QString code, bool forgot, bool challenge, bool signup,
                                     EmailOtpScreen::DiscardConfirm confirm) -> QCoro::Task<bool> {
                verified << Verify{email, code, forgot, challenge, signup};
                lastConfirm = std::move(confirm);
                return answer(accept);
            },
            .isAccountBlocked = [this](QString) { return answer(blockedAlready); },
            .blockUserAccount = [this](QString email) -> QCoro::Task<> {
                blocked << email;
                return done();
            },
        };
    }
    static QCoro::Task<bool> answer(bool value) { co_return value; }
    static QCoro::Task<> done() { co_return; }
};

class EmailOtpScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerVerificationPages();
    }

    static PinCodeField* codeField(QWidget& screen) { return screen.findChild<PinCodeField*>(); }
    static QString label(QWidget& screen, const char* name) { return screen.findChild<QLabel*>(name)->text(); }
    static QPushButton* resendLink(QWidget& screen) { return screen.findChild<QPushButton*>("resendLink"); }
    static QLabel* warning(QWidget& screen) { return screen.findChild<QLabel*>("codeWarning"); }
    // The view's pointer is tested first, because before a block there may be no such view; it
    // must then also be the page on top of the stack.
    static bool showsBlockedView(EmailOtpScreen& screen)
    {
        return screen.blockedView() && screen.findChild<QStackedWidget*>()->currentWidget() == screen.blockedView();
    }
    // The three flags are the page's mode; with all of them false it is the plain e-mail sign-in.
    // Settling after show() lets the work started on opening, such as the question whether the
    // address is blocked already, run before a test types.
    std::unique_ptr<EmailOtpScreen> make(ScriptedStore& store, bool isSignup = false, bool isForgotPin = false, bool isPinChallenge = false)
    {
        auto screen = std::make_unique<EmailOtpScreen>(kEmail, isSignup, isForgotPin, isPinChallenge, store.calls());
        screen->resize(400, 800);
        screen->show();
        test::settle();
        return screen;
    }

    test::FakeClock clock;
};

TEST_F(EmailOtpScreenTest, TheTitleFollowsTheModeSignUpFirst)
{
    struct Row {
        bool isSignup, isForgotPin, isPinChallenge;
        const char* title;
    };
    // The last two rows fix the order when several flags are set: sign-up wins over forgot PIN,
    // and forgot PIN wins over the PIN challenge.
    const Row rows[] = {
        {false, false, false, "Email Authentication"},  {true, false, false, "Verify Registration"},
        {false, true, false, "Reset PIN Verification"}, {false, false, true, "Security Verification"},
        {true, true, true, "Verify Registration"},      {false, true, true, "Reset PIN Verification"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // Created by name, so the keys of the argument map are checked together with the titles.
        std::unique_ptr<QWidget> page(PageRegistry::instance().create(
            "EmailOtpScreen",
            {{"email", kEmail}, {"isSignup", row.isSignup}, {"isForgotPin", row.isForgotPin}, {"isPinChallenge", row.isPinChallenge}}));
        auto* screen = qobject_cast<EmailOtpScreen*>(page.get());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), row.title);
        EXPECT_EQ(screen->findChild<AppBar*>()->titleLabel()->text(), row.title);
        EXPECT_EQ(label(*screen, "codeHeading"), row.title);
        EXPECT_EQ(label(*screen, "codePrompt"), "Enter the 6-digit secure code sent to:\nali@bazaar.pk");
        EXPECT_EQ(codeField(*screen)->length(), 6);
        EXPECT_TRUE(codeField(*screen)->look().showDigits);
    }
}

TEST_F(EmailOtpScreenTest, ThePromptSaysWhereTheServerSaidTheCodeWent)
{
    struct Case {
        const char* name;
        bool onServerConsole;
        QString prompt;
        QString resendPrompt;
    };
    const Case cases[] = {
        {"mailed", false, "Enter the 6-digit secure code sent to:\nali@bazaar.pk", "Didn't receive the email?"},
        {"printed by the shop server", true,
         "Enter the 6-digit secure code for:\nali@bazaar.pk\n\nThe code was printed in the window that runs the shop server",
         "Didn't see the code?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page learns where the code went from the sign-in state, so the flag is set before
        // the page is made. It is put back to false after the loop.
        authProvider().setState(authProvider().state().copyWith({.codeOnServerConsole = c.onServerConsole}));
        ScriptedStore store;
        auto screen = make(store, true);
        QLabel* prompt = screen->findChild<QLabel*>("codePrompt");
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->text(), c.prompt);
        EXPECT_TRUE(prompt->isVisible());
        // The label's corner is converted to page coordinates, and its whole rectangle must lie
        // within the 400 by 800 page. The longer prompt for the server window is the one at risk
        // of being cut off.
        EXPECT_TRUE(screen->rect().contains(QRect(prompt->mapTo(screen.get(), QPoint()), prompt->size())))
            << "the whole prompt is inside the page";
        const QList<QLabel*> labels = screen->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == c.resendPrompt && l->isVisible(); }));
        if (c.onServerConsole) {
            EXPECT_FALSE(prompt->text().contains("sent to")) << "nothing was mailed";
        }
    }
    authProvider().setState(authProvider().state().copyWith({.codeOnServerConsole = false}));
}

TEST_F(EmailOtpScreenTest, ACodeShortOfSixDigitsIsIgnored)
{
    ScriptedStore store;
    auto screen = make(store);
    // Five digits do not start a check by themselves, so the confirm button and the Return key are
    // both tried. Neither may reach the store or use up an attempt.
    QTest::keyClicks(codeField(*screen), "12345");
    QTest::mouseClick(screen->findChild<KitButton*>("codeConfirm"), Qt::LeftButton);
    QTest::keyClick(codeField(*screen), Qt::Key_Return);
    test::settle();
    EXPECT_TRUE(store.verified.isEmpty());
    EXPECT_EQ(screen->failedAttempts(), 0);
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
    EXPECT_TRUE(warning(*screen)->isHidden());
}

TEST_F(EmailOtpScreenTest, ThreeWrongCodesCountDownAndThenBlockTheAccountOnce)
{
    ScriptedStore store;
    // Opened in the forgot-PIN mode, so that the flags recorded by the store can be checked below:
    // that one true, the other two false.
    auto screen = make(store, false, true, false);
    struct Step {
        const char* code;
        const char* bar;
        const char* band; // empty: no band
    };
    // Three refusals are allowed in all, so the text gives three minus those used: 2 after the
    // first code and 1 after the second, where the word changes to the singular.
    const Step steps[] = {
        {"111111", "Invalid OTP code (2 attempts remaining before account lockout).", "⚠️ Warning: 2 attempts remaining before account lockout!"},
        {"222222", "Invalid OTP code (1 attempt remaining before account lockout).", "⚠️ Warning: 1 attempt remaining before account lockout!"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        // The sixth digit checks by itself.
        QTest::keyClicks(codeField(*screen), step.code);
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), step.bar);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        ASSERT_FALSE(warning(*screen)->isHidden());
        EXPECT_EQ(warning(*screen)->text(), step.band);
        // The next row types into the same field, so its six digits only make a new code if the
        // refused ones are gone.
        EXPECT_TRUE(codeField(*screen)->pin().isEmpty()) << "a refused code is cleared";
        EXPECT_FALSE(screen->isBusy());
        EXPECT_FALSE(showsBlockedView(*screen));
    }
    ASSERT_EQ(store.verified.size(), 2);
    EXPECT_EQ(store.verified[1].email, kEmail);
    EXPECT_EQ(store.verified[1].code, "222222");
    EXPECT_TRUE(store.verified[1].isForgotPin);
    EXPECT_FALSE(store.verified[1].isPinChallenge);
    EXPECT_FALSE(store.verified[1].isSignup);
    // Two refusals only warn; the account is recorded as blocked with the third.
    EXPECT_TRUE(store.blocked.isEmpty());

    QTest::keyClicks(codeField(*screen), "333333");
    test::settle();
    EXPECT_TRUE(showsBlockedView(*screen));
    EXPECT_EQ(screen->failedAttempts(), 3);
    // Holds the address exactly once, which shows that the third refusal made a single call to
    // block it.
    EXPECT_EQ(store.blocked, QStringList{kEmail});
    EXPECT_EQ(screen->blockedView()->email(), kEmail);

    // Escape and Android's back key have nowhere to go from the blocked view.
    routerProvider().go("/verify-email-otp");
    const QString before = routerProvider().location();
    QTest::keyClick(screen->blockedView(), Qt::Key_Escape);
    QTest::keyClick(screen.get(), Qt::Key_Back);
    EXPECT_EQ(routerProvider().location(), before);
    EXPECT_TRUE(showsBlockedView(*screen));
    // Neither key may record the block a second time.
    EXPECT_EQ(store.blocked.size(), 1);
}

TEST_F(EmailOtpScreenTest, WithTheSignInStoreThreeRefusedCodesTurnThePageIntoTheBlockedView)
{
    // Built without scripted calls, so the page's default ones answer. No code was sent here, and
    // all three are refused.
    EmailOtpScreen screen(kEmail, true, false, false);
    screen.show();
    for (const char* code : {"482913", "482914", "482915"}) {
        QTest::keyClicks(codeField(screen), code);
        // Each check has to finish before the next code is typed, or its digits would arrive while
        // the page is still busy.
        ASSERT_TRUE(test::waitUntil([&] { return !screen.isBusy(); }));
    }
    ASSERT_TRUE(test::waitUntil([&] { return showsBlockedView(screen); }));
    EXPECT_EQ(screen.failedAttempts(), 3);
}

TEST_F(EmailOtpScreenTest, AnAddressBlockedBeforeOpensOnTheBlockedView)
{
    ScriptedStore store;
    store.blockedAlready = true;
    auto screen = make(store);
    ASSERT_TRUE(test::waitUntil([&] { return showsBlockedView(*screen); }));
    // No code was typed. A page that opens on a blocked address puts its count straight at the
    // limit.
    EXPECT_EQ(screen->failedAttempts(), 3);
    EXPECT_TRUE(store.verified.isEmpty());
    EXPECT_TRUE(store.blocked.isEmpty()) << "already blocked: nothing to record again";
}

TEST_F(EmailOtpScreenTest, TheResendLinkWaitsSixtySecondsAndAFailedSendKeepsItOpen)
{
    ScriptedStore store;
    auto screen = make(store);
    QPushButton* link = resendLink(*screen);
    struct Moment {
        std::chrono::milliseconds after;
        const char* text;
        bool enabled;
    };
    // Each time is a step from the moment before, so the rows stand at 0, 999, 1000, 59000, 60000
    // and 65000 ms. The label rounds up: at 999 ms it still says 60s, at 1000 ms it says 59s, and
    // the link opens at exactly 60 s.
    const Moment moments[] = {
        {0ms, "Resend in 60s", false}, {999ms, "Resend in 60s", false}, {1ms, "Resend in 59s", false},
        {58s, "Resend in 1s", false},  {1s, "Resend Code", true},       {5s, "Resend Code", true},
    };
    for (const Moment& m : moments) {
        clock.advance(m.after);
        SCOPED_TRACE(m.text);
        EXPECT_EQ(link->text(), m.text);
        EXPECT_EQ(link->isEnabled(), m.enabled);
    }

    // No backend is configured here, so the send fails and says why.
    QTest::keyClicks(codeField(*screen), "12");
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !SnackBar::lastText().isEmpty() && !screen->isBusy(); }));
    EXPECT_TRUE(SnackBar::lastText().startsWith("Failed to resend OTP: ")) << SnackBar::lastText().toStdString();
    // Longer than the prefix alone, so a reason does follow it.
    EXPECT_GT(SnackBar::lastText().size(), QString("Failed to resend OTP: ").size());
    EXPECT_EQ(link->text(), "Resend Code") << "the wait does not start again";
    EXPECT_TRUE(link->isEnabled());
    EXPECT_EQ(codeField(*screen)->pin(), "12");
}

TEST_F(EmailOtpScreenTest, ResendBeforeTheWaitIsOverDoesNothing)
{
    ScriptedStore store;
    auto screen = make(store);
    clock.advance(12s);
    SnackBar::clearLast();
    // Calls the method directly because the link is disabled and would swallow a click; the method
    // itself has to refuse while time is left. After 12 of the 60 seconds, 48 remain.
    test::run(screen->resend());
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
    EXPECT_EQ(screen->secondsLeft(), 48);
    EXPECT_FALSE(screen->isBusy());
}

TEST_F(EmailOtpScreenTest, AnAcceptedCodeGoesWhereTheModeLeads)
{
    struct Row {
        const char* what;
        bool isSignup, isForgotPin, isPinChallenge;
        bool pinVerifiedBefore;
        const char* location;
        QVariant extra;
        bool pinVerifiedAfter;
    };
    // The mode picks the route. Only forgot PIN passes data along, namely the reset flag and the
    // address. A PIN challenge marks the PIN as verified itself, while a plain sign-in leaves that
    // as it was and goes to the dashboard or the lock screen accordingly.
    const Row rows[] = {
        {"sign-up", true, false, false, false, "/pin-setup", QVariant(), false},
        {"forgot PIN", false, true, false, false, "/pin-setup", QVariantMap{{"isReset", true}, {"email", kEmail}}, false},
        {"PIN challenge", false, false, true, false, "/dashboard", QVariant(), true},
        {"e-mail sign-in, locked", false, false, false, false, "/pin-unlock", QVariant(), false},
        {"e-mail sign-in, unlocked", false, false, false, true, "/dashboard", QVariant(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from a fresh application, so that the permission to change the PIN
        // granted in one row cannot show up in the next. The state is set only after loading has
        // ended, since the end of loading changes that state too.
        restartApp();
        ASSERT_TRUE(test::waitUntil([] { return !authProvider().state().isLoading; }));
        routerProvider().go("/login");
        authProvider().setState(AuthState{}.copyWith({.isAuthenticated = true, .currentUser = owner(), .isPinVerified = row.pinVerifiedBefore}));
        SnackBar::clearLast();
        ScriptedStore store;
        store.accept = true;
        auto screen = make(store, row.isSignup, row.isForgotPin, row.isPinChallenge);
        QTest::keyClicks(codeField(*screen), "482913");
        // No row leads to /login, so leaving it is the sign that the accepted code has navigated.
        ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() != "/login"; }));
        EXPECT_EQ(routerProvider().location(), row.location);
        EXPECT_EQ(routerProvider().stack().size(), 1) << "the page stack is replaced";
        EXPECT_EQ(routerProvider().stack().last().extra, row.extra);
        EXPECT_EQ(SnackBar::lastText(), "OTP Verified Successfully!");
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
        EXPECT_EQ(authProvider().state().isPinVerified, row.pinVerifiedAfter);
        EXPECT_EQ(screen->failedAttempts(), 0);
        // A code for a PIN setup that follows lets that account choose a new PIN.
        EXPECT_EQ(authProvider().mayChangePin(), QString(row.location) == "/pin-setup");
        // Lets work still under way finish while this row's screen and store exist; both are
        // destroyed at the end of the loop body.
        test::settle();
    }
}

TEST_F(EmailOtpScreenTest, TheLossQuestionIsNotAskedOnceThePageIsGone)
{
    ScriptedStore store;
    auto screen = make(store);
    // The sixth digit starts the check, and with it the page hands the store its question about
    // losing changes.
    QTest::keyClicks(codeField(*screen), "482913");
    ASSERT_TRUE(store.lastConfirm);
    screen.reset();
    // The question outlives the page that would have asked it. It must answer false, meaning do
    // not discard, without touching the destroyed page.
    EXPECT_FALSE(test::run(store.lastConfirm(3)));
}

TEST_F(EmailOtpScreenTest, Pictures)
{
    // Four digits leave the field partly filled and start no check, which needs the sixth.
    renderLooks("email_otp_signup", [] { return new EmailOtpScreen(kEmail, true, false, false); }, [](QWidget& w) -> QWidget* {
        QTest::keyClicks(codeField(w), "4829");
        return nullptr;
    });
    // Static because the pages made by the factory keep a pointer to the store, which must outlive
    // them however late they are destroyed.
    static ScriptedStore refusing;
    renderLooks("email_otp_warning", [] { return new EmailOtpScreen(kEmail, false, false, true, refusing.calls()); },
                [](QWidget& w) -> QWidget* {
                    // These six digits are refused, which brings up the warning band and empties
                    // the field. The two typed next therefore show as the start of a new code.
                    QTest::keyClicks(codeField(w), "111111");
                    QTest::keyClicks(codeField(w), "22");
                    return nullptr;
                });
    static ScriptedStore blocked;
    // Set before any page is made, because a page asks about the block as it opens.
    blocked.blockedAlready = true;
    renderLooks("email_otp_blocked", [] { return new EmailOtpScreen(kEmail, false, false, false, blocked.calls()); });
}

} // namespace
} // namespace tv
