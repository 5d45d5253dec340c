// Changing the PIN once the short while after unlocking has passed: the set-up asks for the
// current PIN (or offers an e-mail code) instead of failing to save the new one.
#include "core/routing/router_provider.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/widgets/buttons.h"
#include "features/auth/screens/pin_setup_screen.h"
#include "features/auth/widgets/forgot_pin_sheet.h"
#include "features/auth/widgets/pin_code_field.h"
#include "core/widgets/labeled_field.h"
#include "support/fake_clock.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Runs on a fake clock that each test creates before it unlocks, so the time since the unlock is
// measured on a clock the test can move past kPinChangeWindow.
class PinChangeScreenTest : public test::ScreenTest {
protected:
    // The owner with PIN 1234, just unlocked.
    void unlockWithPin()
    {
        // The flag and the hash have to be stored before verifyPin runs: the PIN is checked
        // against the hash, and that unlock starts the window in which the PIN may be changed.
        test::fakeSecureStorage().values.insert("pin_enabled", "true");
        test::fakeSecureStorage().values.insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("1234"));
        signIn(owner());
        ASSERT_TRUE(test::run(authProvider().verifyPin("1234")));
    }
    // Waits for a save to end, so the stage, the snack bar and the stored hash can be read right
    // after the call.
    static void enter(PinSetupScreen& screen, const QString& digits)
    {
        QTest::keyClicks(screen.findChild<PinCodeField*>(), digits);
        QTest::mouseClick(screen.findChild<KitButton*>("pinContinue"), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return !screen.isSaving(); }));
    }
    static QString text(PinSetupScreen& screen, const char* name) { return screen.findChild<QLabel*>(name)->text(); }
    // The store holds a hash and not the digits, so the PIN is verified against it rather than
    // compared.
    static bool pinIs(const QString& pin) { return QuarnMtdShield::verifyPinMemoryHard(pin, test::fakeSecureStorage().values.value("user_pin_hash")); }
};

TEST_F(PinChangeScreenTest, OpenedLongAfterUnlockingItAsksForTheCurrentPinFirst)
{
    test::FakeClock clock;
    unlockWithPin();
    // One minute past the window, so the outcome does not hang on whether the limit itself still
    // counts as inside.
    clock.advance(AuthNotifier::kPinChangeWindow + 1min);

    PinSetupScreen screen(false);
    screen.show();
    EXPECT_EQ(screen.stage(), PinSetupScreen::Stage::current);
    EXPECT_EQ(text(screen, "pinStageTitle"), "Enter Current PIN");
    EXPECT_EQ(text(screen, "pinStageHint"), "Enter your current 4-digit PIN to change it");
    EXPECT_EQ(screen.findChild<KitButton*>("pinContinue")->text(), "VERIFY CURRENT PIN");
    EXPECT_FALSE(screen.findChild<KitButton*>("pinUseEmailCode")->isHidden());

    // A wrong PIN must not open the next stage; a new PIN may be chosen after the right one.
    enter(screen, "0000");
    EXPECT_EQ(SnackBar::lastText(), "Incorrect PIN. Access Denied.");
    EXPECT_EQ(screen.stage(), PinSetupScreen::Stage::current);
    enter(screen, "1234");
    EXPECT_EQ(screen.stage(), PinSetupScreen::Stage::create);
    EXPECT_TRUE(screen.findChild<KitButton*>("pinUseEmailCode")->isHidden());

    enter(screen, "5678");
    enter(screen, "5678");
    ASSERT_TRUE(test::waitUntil([] { return !routerProvider().location().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Security PIN created successfully!");
    EXPECT_TRUE(pinIs("5678"));
}

TEST_F(PinChangeScreenTest, AWhileThatEndsAsThePinIsChosenKeepsTheChoiceUntilTheCurrentPinIsGiven)
{
    test::FakeClock clock;
    unlockWithPin();
    PinSetupScreen screen(true);
    screen.show();
    ASSERT_EQ(screen.stage(), PinSetupScreen::Stage::create);
    // The first entry falls inside the window and the second after it, so the refusal comes at the
    // save, when the new PIN is already chosen.
    enter(screen, "5678");
    clock.advance(AuthNotifier::kPinChangeWindow + 1min);
    enter(screen, "5678");
    EXPECT_NE(SnackBar::lastText(), "Failed to save security PIN.");
    EXPECT_EQ(SnackBar::lastText(), "Please enter your current PIN first.");
    EXPECT_EQ(screen.stage(), PinSetupScreen::Stage::current);
    EXPECT_EQ(text(screen, "pinStageHint"), "Enter your current 4-digit PIN to save the new one");
    EXPECT_TRUE(pinIs("1234"));

    // One entry is enough: 5678 was typed twice before and the screen still holds it, so the right
    // current PIN leads straight to the save.
    enter(screen, "1234");
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
    EXPECT_EQ(SnackBar::lastText(), "PIN reset successfully!");
    EXPECT_TRUE(pinIs("5678")) << "the PIN chosen before is the one saved";
}

TEST_F(PinChangeScreenTest, AnEmailCodeIsOfferedInsteadOfTheCurrentPin)
{
    test::FakeClock clock;
    unlockWithPin();
    clock.advance(AuthNotifier::kPinChangeWindow + 1min);
    PinSetupScreen screen(false);
    screen.show();
    QTest::mouseClick(screen.findChild<KitButton*>("pinUseEmailCode"), Qt::LeftButton);
    ForgotPinSheet* sheet = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<ForgotPinSheet*>(w); found && found->isVisible())
                sheet = found;
        // The sheet may be a window of its own or a child of the screen. The search accepts both,
        // and it is repeated because the sheet may come up some time after the click.
        if (!sheet)
            sheet = screen.findChild<ForgotPinSheet*>();
        return sheet != nullptr;
    }));
    EXPECT_EQ(sheet->variant(), ForgotPinSheet::Variant::unlock);
    EXPECT_EQ(sheet->emailField()->text(), owner().email) << "the account's own address";
    sheet->close();
}

} // namespace
} // namespace tv

namespace tv {
namespace {

TEST_F(PinChangeScreenTest, Pictures)
{
    test::FakeClock clock;
    unlockWithPin();
    clock.advance(AuthNotifier::kPinChangeWindow + 1min);
    // The clock is already past the window when the factory runs, so the picture shows the stage
    // that asks for the current PIN.
    renderLooks("pin_setup_current", [] { return new PinSetupScreen(false, "ali@bazaar.pk"); });
}

} // namespace
} // namespace tv
