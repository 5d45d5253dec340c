/*
 * Checks the page that makes up a four-digit code on the device, shows it after 600 ms as if by
 * SMS, and takes it back from the user. Pages are made by name through the page registry, as the
 * app's routes need them, with the mobile number passed in as an argument. The fake clock controls
 * the code's bar, the 30-second wait before a resend and the 800 ms between a right code and the
 * move to sign-in. Tests read the real code from currentCode(), since it differs from page to
 * page.
 */
#include "core/routing/router_provider.h"
#include "core/widgets/app_bar.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "features/auth/screens/otp_screen.h"
#include "features/auth/screens/verification_pages.h"
#include "features/auth/widgets/pin_code_field.h"
#include "support/fake_clock.h"
#include "ui/features/screen_test.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

using namespace std::chrono_literals;

class OtpScreenTest : public test::ScreenTest {
protected:
    // The registry can build the page by name only after its pages are registered.
    void SetUp() override
    {
        ScreenTest::SetUp();
        registerVerificationPages();
    }
    static PinCodeField* codeField(QWidget& screen) { return screen.findChild<PinCodeField*>(); }
    static QPushButton* resendLink(QWidget& screen) { return screen.findChild<QPushButton*>("resendLink"); }
    // Goes through the registry, so the page's name and its "mobileNumber" argument are tested
    // along with it. The caller owns the screen and can destroy it early to play a user who
    // leaves.
    std::unique_ptr<OtpScreen> make()
    {
        std::unique_ptr<QWidget> page(PageRegistry::instance().create("OtpScreen", {{"mobileNumber", "3001234567"}}));
        auto screen = std::unique_ptr<OtpScreen>(qobject_cast<OtpScreen*>(page.release()));
        screen->resize(400, 800);
        screen->show();
        test::settle();
        return screen;
    }
    // Gives a code that has the right form but never equals the current one: 1000, or 1001 when
    // the current code is 1000.
    static QString wrongCode(const QString& code) { return code == "1000" ? "1001" : "1000"; }

    test::FakeClock clock;
};

TEST_F(OtpScreenTest, EachCodeIsFourDigitsFromOneThousandAndShownAfterAMoment)
{
    const QRegularExpression fourDigits("^[1-9][0-9]{3}$");
    // One page shows one code, so the range is checked over forty new pages. The bar is cleared in
    // each round, or the text of the previous page would fail the check at 599 ms.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        SnackBar::clearLast();
        auto screen = make();
        const QString code = screen->currentCode();
        ASSERT_TRUE(fourDigits.match(code).hasMatch()) << code.toStdString();
        EXPECT_GE(code.toInt(), 1000);
        EXPECT_LE(code.toInt(), 9999);
        EXPECT_TRUE(screen->findChild<QLabel*>("otpNoteText")->text().endsWith(": " + code));
        // 599 ms show no bar and one more brings it, which fixes the delay at exactly 600 ms.
        clock.advance(599ms);
        EXPECT_TRUE(SnackBar::lastText().isEmpty());
        clock.advance(1ms);
        EXPECT_EQ(SnackBar::lastText(), "Talvoro SMS Code: " + code);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    }
}

TEST_F(OtpScreenTest, ThePageSaysWhereTheCodeWent)
{
    auto screen = make();
    EXPECT_EQ(screen->findChild<AppBar*>()->titleLabel()->text(), "SMS Verification");
    EXPECT_EQ(screen->findChild<QLabel*>("codeHeading")->text(), "Verify Your Mobile");
    EXPECT_EQ(screen->findChild<QLabel*>("codePrompt")->text(), "Enter the 4-digit code sent to +92 3001234567");
    EXPECT_EQ(screen->findChild<KitButton*>("codeConfirm")->text(), "VERIFY MOBILE CODE");
    EXPECT_EQ(codeField(*screen)->length(), 4);
}

TEST_F(OtpScreenTest, ResendWorksOnlyOnceTheThirtySecondsAreOver)
{
    auto screen = make();
    const QString first = screen->currentCode();
    // 30 less 18 leaves 12 seconds. Two digits are typed as a mark: a click that is refused must
    // leave them, the code and the countdown alone.
    clock.advance(18s);
    EXPECT_EQ(resendLink(*screen)->text(), "Resend in 12s");
    QTest::keyClicks(codeField(*screen), "12");
    QTest::mouseClick(resendLink(*screen), Qt::LeftButton);
    EXPECT_EQ(screen->currentCode(), first);
    EXPECT_EQ(screen->secondsLeft(), 12);
    EXPECT_EQ(codeField(*screen)->pin(), "12");

    // 18 and 12 make the full 30. The same click now empties the field, starts the wait again at
    // 30 and shows a code after another 600 ms.
    clock.advance(12s);
    EXPECT_EQ(resendLink(*screen)->text(), "Resend Code");
    SnackBar::clearLast();
    QTest::mouseClick(resendLink(*screen), Qt::LeftButton);
    EXPECT_TRUE(codeField(*screen)->pin().isEmpty());
    EXPECT_EQ(screen->secondsLeft(), 30);
    EXPECT_EQ(resendLink(*screen)->text(), "Resend in 30s");
    clock.advance(600ms);
    EXPECT_EQ(SnackBar::lastText(), "Talvoro SMS Code: " + screen->currentCode());
}

TEST_F(OtpScreenTest, AWrongCodeOnlyRepeatsTheBarAndKeepsTheField)
{
    auto screen = make();
    const QString wrong = wrongCode(screen->currentCode());
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        SnackBar::clearLast();
        // In the first round the fourth digit submits the code. The field keeps the wrong code
        // after that, so later rounds press the button to send it again.
        if (attempt == 0)
            QTest::keyClicks(codeField(*screen), wrong);
        else
            QTest::mouseClick(screen->findChild<KitButton*>("codeConfirm"), Qt::LeftButton);
        EXPECT_EQ(SnackBar::lastText(), "Invalid SMS OTP. Please check the code and try again.");
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_EQ(codeField(*screen)->pin(), wrong);
        EXPECT_FALSE(screen->isBusy());
    }
    // Longer than the 800 ms a right code takes to change the route, so a move wrongly started by
    // one of the attempts would show here.
    clock.advance(2s);
    EXPECT_EQ(routerProvider().location(), QString());
}

TEST_F(OtpScreenTest, TheShownCodeConfirmsTheNumberAndSendsTheUserToSignIn)
{
    auto screen = make();
    // Lets the code's own bar come and go first, so the bar read at the end belongs to the
    // confirmation.
    clock.advance(600ms);
    QTest::keyClicks(codeField(*screen), screen->currentCode());
    EXPECT_TRUE(screen->isBusy());
    EXPECT_FALSE(screen->findChild<KitButton*>("codeConfirm")->isEnabled());
    // The page stays busy and the route unchanged for 799 ms; the next one completes the 800 and
    // moves on.
    clock.advance(799ms);
    EXPECT_EQ(routerProvider().location(), QString());
    clock.advance(1ms);
    EXPECT_EQ(routerProvider().location(), "/login") << "a code made up on this device proves no one's identity";
    EXPECT_NE(routerProvider().location(), "/pin-setup");
    EXPECT_EQ(SnackBar::lastText(), "Mobile number confirmed. Sign in to continue.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_FALSE(screen->isBusy());
    EXPECT_FALSE(authProvider().state().isAuthenticated);
}

TEST_F(OtpScreenTest, LeavingBeforeTheMomentIsOverGoesNowhere)
{
    auto screen = make();
    QTest::keyClicks(codeField(*screen), screen->currentCode());
    // Halfway through the 800 ms, and also before the code's bar is due at 600. The page is
    // destroyed with both still to come, and the pending count shows that its countdown went with
    // them.
    clock.advance(400ms);
    screen.reset();
    clock.advance(2s);
    EXPECT_EQ(routerProvider().location(), QString());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(OtpScreenTest, Pictures)
{
    renderLooks("otp_local", [] { return new OtpScreen("3001234567"); }, [this](QWidget& w) -> QWidget* {
        // Brings up the code's bar for the picture. Half of the code is typed, so nothing is
        // submitted.
        clock.advance(600ms);
        QTest::keyClicks(codeField(w), static_cast<OtpScreen&>(w).currentCode().left(2));
        return nullptr;
    });
}

} // namespace
} // namespace tv
