/*
 * Drives the login screen through its number step and its code step and checks what a refused
 * sign-in leaves behind. Typed digits go through the field's own formatting, the button sends the
 * number, and refusal() works out from the auth store what the red bar must say. A refused sign-in
 * stays on the number step, so the tests call showCodeStep() themselves to reach the code entry. A
 * fake clock moves the resend countdown, and the last fixture renders the screen and its pairing
 * sheet in several looks.
 */
#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/services/screen_message.h"
#include "features/auth/widgets/busy_overlay.h"
#include "features/auth/widgets/code_entry_panel.h"
#include "features/auth/widgets/forgot_pin_sheet.h"
#include "features/auth/widgets/pair_device_sheet.h"
#include "features/auth/widgets/pin_code_field.h"
#include "support/fake_clock.h"
#include "ui/features/screen_test.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedLayout>

namespace tv {
namespace {

using namespace std::chrono_literals;

class LoginScreenTest : public test::ScreenTest {
protected:
    // The screen is built after the auth store has finished loading, and its opening animations
    // are ended by hand so that clicks meet widgets in their final place.
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto& auth = authProvider();
        ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
        screen = std::make_unique<LoginScreen>();
        screen->resize(400, 800);
        screen->show();
        screen->finishAnimations();
        test::settle();
    }
    // The screen goes first and the events it leaves behind are run while the base fixture is
    // still set up.
    void TearDown() override
    {
        screen.reset();
        test::settle();
        ScreenTest::TearDown();
    }

    LabeledField* mobile() const { return screen->findChild<LabeledField*>("mobileField"); }
    KitButton* button(const char* name) const { return screen->findChild<KitButton*>(name); }
    PinCodeField* code() const { return screen->findChild<PinCodeField*>("loginCodeField"); }
    QWidget* overlay() const { return screen->findChild<QWidget*>("busyOverlay"); }
    QString stepLine() const { return screen->findChild<QLabel*>("stepLine")->text(); }
    // Types through key events rather than setText(), so the field's filtering and hyphen are
    // tested as well. The field is emptied first because one screen serves several submissions in
    // a test.
    void submit(const QString& typed)
    {
        mobile()->setText({});
        QTest::keyClicks(mobile()->lineEdit(), typed);
        QTest::mouseClick(button("secureAccessButton"), Qt::LeftButton);
    }
    // What the red bar of a refused sign-in says: the store's reason, or the fixed text.
    static QString refusal()
    {
        const QString why = authProvider().state().errorMessage.value_or(QString());
        return why.isEmpty() ? QStringLiteral("Login failed.") : inScreenLanguage(why);
    }

    // Declared before the screen, so it exists before the screen starts a timer and is destroyed
    // after it.
    test::FakeClock clock;
    std::unique_ptr<LoginScreen> screen;
};

TEST_F(LoginScreenTest, AnInvalidNumberIsExplainedAndNotSent)
{
    struct Case {
        const char* typed;
        const char* shown;
        const char* message;
    };
    // The shown text keeps digits alone, without a leading zero, and puts a hyphen after the
    // third. "0300123456" becomes 300-123456, nine digits and so one short; "4123456789" has ten
    // but does not start with 3; "312 345" loses its blank and is too short.
    const Case cases[] = {
        {"", "", "Please enter mobile number"},
        {"4123456789", "412-3456789", "Use format: 3xx-xxxxxxx"},
        {"0300123456", "300-123456", "Use format: 3xx-xxxxxxx"},
        {"312 345", "312-345", "Use format: 3xx-xxxxxxx"},
    };
    // The same screen takes each case in turn, so the message of one case must be replaced by that
    // of the next. An empty number() shows that nothing was accepted for sending.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        submit(c.typed);
        EXPECT_EQ(mobile()->text(), c.shown);
        EXPECT_EQ(mobile()->error(), c.message);
        EXPECT_FALSE(screen->isBusy());
        EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no sign-in was asked for";
        EXPECT_TRUE(screen->number().isEmpty());
    }
}

TEST_F(LoginScreenTest, ARefusedSignInGivesTheScreenBack)
{
    // Eleven digits are typed and the first ten stay: 3123456789, shown as 312-3456789 and sent as
    // +923123456789.
    QTest::keyClicks(mobile()->lineEdit(), "31234567890");
    EXPECT_EQ(mobile()->text(), "312-3456789") << "the eleventh digit is refused";
    // Plants an old message, to see that a valid submission removes it.
    mobile()->setError("Use format: 3xx-xxxxxxx");
    QTest::mouseClick(button("secureAccessButton"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !screen->isBusy(); }));

    EXPECT_TRUE(mobile()->error().isEmpty()) << "a valid number clears the old message";
    EXPECT_EQ(screen->number(), "+923123456789");
    EXPECT_EQ(SnackBar::lastText(), refusal());
    // The check above compares with refusal(), which uses the same translation as its own source,
    // so a reason left untranslated would match on both sides. This one looks for a word of the
    // other language and does not depend on it.
    EXPECT_FALSE(SnackBar::lastText().contains("nahi")) << "an English page says it in English: " << SnackBar::lastText().toStdString();
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(button("secureAccessButton")->isEnabled());
    EXPECT_FALSE(button("secureAccessButton")->isBusy());
    EXPECT_FALSE(overlay()->isVisible());
    EXPECT_EQ(screen->step(), LoginScreen::Step::number);
    // The route is still the empty one the test began with: a refusal navigates nowhere.
    EXPECT_EQ(routerProvider().location(), QString());
}

TEST_F(LoginScreenTest, TheLinksOfTheScreen)
{
    EXPECT_TRUE(screen->findChild<QCheckBox*>("rememberBox")->isChecked()) << "remembered unless unticked";

    QTest::mouseClick(button("pairDeviceButton"), Qt::LeftButton);
    auto* pairing = screen->findChild<PairDeviceSheet*>();
    ASSERT_TRUE(pairing && pairing->isVisible()) << "the pairing sheet opens";
    // Each sheet is closed and its events are run before the next link is clicked, so that it no
    // longer covers the screen.
    pairing->reject();
    test::settle();

    QTest::mouseClick(button("forgotPinLink"), Qt::LeftButton);
    auto* sheet = screen->findChild<ForgotPinSheet*>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(sheet->variant(), ForgotPinSheet::Variant::signIn);
    sheet->reject();
    test::settle();

    QTest::mouseClick(button("registerNowLink"), Qt::LeftButton);
    EXPECT_EQ(routerProvider().location(), "/signup");
}

TEST_F(LoginScreenTest, TheCodeStepWaitsAMinuteBeforeOfferingANewCode)
{
    // The number is submitted before the code step is shown because a resend sends that stored
    // number again. The refusal's bar is then cleared, so that a later empty bar means no new
    // attempt.
    submit("3123456789");
    ASSERT_TRUE(test::waitUntil([&] { return !screen->isBusy(); }));
    SnackBar::clearLast();
    screen->showCodeStep();
    auto* resend = screen->findChild<QPushButton*>("resendLink");
    ASSERT_TRUE(resend);
    EXPECT_EQ(stepLine(), "Enter the 6-digit secure code sent to:\nthe e-mail address of this account") << "the code page's wording";
    EXPECT_EQ(button("verifyCodeButton")->text(), "CONFIRM SECURITY CODE");
    EXPECT_TRUE(screen->findChild<CodeEntryPanel*>()) << "the one code entry of the sign-in";
    EXPECT_TRUE(code()->isVisible());
    EXPECT_FALSE(mobile()->isVisible());
    EXPECT_FALSE(button("verifyCodeButton")->isEnabled()) << "no code typed yet";
    EXPECT_EQ(resend->text(), "Resend in 60s");
    EXPECT_FALSE(resend->isEnabled());

    // The wait is 60 seconds, so 30 are left.
    clock.advance(30s);
    EXPECT_EQ(resend->text(), "Resend in 30s");
    // Leaving and coming back starts a fresh wait; the old one's ticks no longer count.
    QTest::mouseClick(button("otherNumberLink"), Qt::LeftButton);
    EXPECT_EQ(screen->step(), LoginScreen::Step::number);
    EXPECT_EQ(stepLine(), "Enter registered mobile to access your ledger");
    submit("3123456789");
    ASSERT_TRUE(test::waitUntil([&] { return !screen->isBusy(); }));
    SnackBar::clearLast();
    screen->showCodeStep();
    // The second visit starts again at 60, and one second makes it 59. If the first countdown
    // still ran, both would take a second off and the link would say 58.
    clock.advance(1s);
    EXPECT_EQ(resend->text(), "Resend in 59s");
    // 59 less 58 leaves 1, the last moment at which the link must still refuse a click.
    clock.advance(58s);
    EXPECT_EQ(resend->text(), "Resend in 1s");
    EXPECT_FALSE(resend->isEnabled());
    QTest::mouseClick(resend, Qt::LeftButton);
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no new code before the wait is over";
    clock.advance(1s);
    EXPECT_EQ(resend->text(), "Resend Code");
    EXPECT_TRUE(resend->isEnabled());
    // A countdown that went on below zero would keep a timer pending here.
    EXPECT_EQ(clock.pendingTimers(), 0) << "the countdown stops at zero";

    QTest::mouseClick(resend, Qt::LeftButton);
    // The bar was empty until the click, so any text in it comes from the resend. Waiting for the
    // busy state alone could end before the attempt has begun.
    ASSERT_TRUE(test::waitUntil([&] { return !SnackBar::lastText().isEmpty() && !screen->isBusy(); }));
    EXPECT_EQ(SnackBar::lastText(), refusal()) << "the number was sent again and refused";
    EXPECT_EQ(screen->step(), LoginScreen::Step::code);
}

TEST_F(LoginScreenTest, TheSixthDigitOfTheCodeSubmitsIt)
{
    submit("3123456789");
    ASSERT_TRUE(test::waitUntil([&] { return !screen->isBusy(); }));
    SnackBar::clearLast();
    screen->showCodeStep();
    // The letter is dropped and five digits remain, one short of a submission.
    QTest::keyClicks(code(), "12a345");
    EXPECT_EQ(code()->pin(), "12345");
    EXPECT_FALSE(button("verifyCodeButton")->isEnabled());
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "five digits are not checked";

    // No button is pressed: the sixth digit alone starts the check.
    QTest::keyClick(code(), Qt::Key_6);
    ASSERT_TRUE(test::waitUntil([&] { return !SnackBar::lastText().isEmpty() && !screen->isBusy(); }));
    EXPECT_EQ(SnackBar::lastText(), refusal());
    EXPECT_TRUE(code()->pin().isEmpty()) << "a refused code is cleared for the next try";
    EXPECT_FALSE(overlay()->isVisible());
    EXPECT_EQ(screen->step(), LoginScreen::Step::code);
    EXPECT_EQ(routerProvider().location(), QString());

    // A code copied out of the mail, blanks and all, is checked the same way.
    SnackBar::clearLast();
    // Nine characters with the blanks, six digits without them. The field is empty after the
    // refusal above, so the paste fills it and submits it.
    QGuiApplication::clipboard()->setText(" 482 913 ");
    QTest::keySequence(code(), QKeySequence::Paste);
    // This wait relies on the bar having been cleared before the paste; otherwise the earlier
    // refusal would end it at once.
    ASSERT_TRUE(test::waitUntil([&] { return !SnackBar::lastText().isEmpty() && !screen->isBusy(); }));
    EXPECT_EQ(SnackBar::lastText(), refusal());
}

// Has no screen of its own: each picture builds a new one through the factory it hands to
// renderLooks().
class LoginPictures : public test::ScreenTest {};

TEST_F(LoginPictures, NumberStepCodeStepAndBusy)
{
    auto build = [] { return new LoginScreen; };
    renderLooks("login_number", build, [](QWidget& w) -> QWidget* {
        auto& screen = static_cast<LoginScreen&>(w);
        screen.finishAnimations();
        auto* field = screen.findChild<LabeledField*>("mobileField");
        // Starts with 4 and has six digits, so the click brings up the format message under the
        // field and no sign-in starts.
        QTest::keyClicks(field->lineEdit(), "412345");
        QTest::mouseClick(screen.findChild<KitButton*>("secureAccessButton"), Qt::LeftButton);
        return nullptr;
    });
    renderLooks("login_code", build, [](QWidget& w) -> QWidget* {
        auto& screen = static_cast<LoginScreen&>(w);
        screen.finishAnimations();
        screen.showCodeStep();
        // Three of the six digits: the entry is partly filled and not submitted.
        QTest::keyClicks(screen.findChild<PinCodeField*>(), "482");
        return nullptr;
    });
    renderLooks("login_busy", build, [](QWidget& w) -> QWidget* {
        auto& screen = static_cast<LoginScreen&>(w);
        screen.finishAnimations();
        // The overlay is switched on directly, so the picture does not depend on catching a
        // sign-in while it runs.
        screen.findChild<BusyOverlay*>()->setActive(true);
        return nullptr;
    });
}

// The pairing sheet over the login page at a laptop's size, in English, in Urdu's right-to-left
// layout and in the dark theme: the form, a refusal under it, and the busy view.
TEST_F(LoginPictures, PairingSheet)
{
    // The two flags are the dark theme and the right-to-left layout, in that order, followed by
    // width and height.
    static constexpr Look laptop[] = {
        {"en_desktop", false, false, 1366, 768}, {"ur_desktop", false, true, 1366, 768}, {"dark_desktop", true, false, 1366, 768}};
    auto build = [] { return new LoginScreen; };
    // Opens the sheet as a user would and returns it for the callers to fill in. It uses EXPECT
    // because ASSERT needs a function that returns nothing.
    auto openSheet = [](QWidget& w) {
        auto& screen = static_cast<LoginScreen&>(w);
        screen.finishAnimations();
        QTest::mouseClick(screen.findChild<KitButton*>("pairDeviceButton"), Qt::LeftButton);
        test::settle();
        auto* sheet = screen.findChild<PairDeviceSheet*>();
        EXPECT_TRUE(sheet);
        return sheet;
    };
    renderLooks("login_pair_sheet", build, [&](QWidget& w) -> QWidget* { return openSheet(w); }, laptop);
    renderLooks("login_pair_sheet_refused", build, [&](QWidget& w) -> QWidget* {
        PairDeviceSheet* sheet = openSheet(w);
        QTest::keyClicks(sheet->mobileField()->lineEdit(), "03001234567");
        // Two digits are too few for a PIN, so the button produces a refusal in the form and not a
        // request.
        QTest::keyClicks(sheet->pinField()->lineEdit(), "48");
        sheet->pairButton()->click();
        test::settle();
        return sheet;
    }, laptop);
    renderLooks("login_pair_sheet_busy", build, [&](QWidget& w) -> QWidget* {
        PairDeviceSheet* sheet = openSheet(w);
        QTest::keyClicks(sheet->mobileField()->lineEdit(), "03001234567");
        QTest::keyClicks(sheet->pinField()->lineEdit(), "4821");
        // The second page of the stack is the busy view. Turning to it by hand keeps it in place,
        // where a real pairing could end before the picture is taken.
        sheet->findChild<QStackedLayout*>()->setCurrentIndex(1); // as while the pairing runs
        return sheet;
    }, laptop);
}

} // namespace
} // namespace tv
