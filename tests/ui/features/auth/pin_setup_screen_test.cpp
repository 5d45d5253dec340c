/*
 * Drives the PIN set-up screen as a user does, with digits typed into the cells and clicks on the
 * main button, and reads the result from the stage, the labels, the snack bar and the route. A new
 * PIN is entered twice: the first entry leads from the create stage to the confirm stage, and the
 * second starts the save or, if it differs, leads back to create. A save ends some time after the
 * click, so the tests wait for the route or the saving flag. Storage, router, business list and
 * biometric prompt are shared state, set up before a screen is built.
 */
#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/toggle_switch.h"
#include "features/auth/screens/pin_setup_pages.h"
#include "features/auth/screens/pin_setup_screen.h"
#include "features/auth/widgets/pin_code_field.h"
#include "features/business/state/business_notifier.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

class PinSetupScreenTest : public test::ScreenTest {
protected:
    // Takes any widget rather than a PinSetupScreen, because the callbacks given to renderLooks
    // get a plain QWidget.
    static PinCodeField* pinField(QWidget& screen) { return screen.findChild<PinCodeField*>(); }
    static KitButton* button(QWidget& screen, const char* name) { return screen.findChild<KitButton*>(name); }
    static QString text(QWidget& screen, const char* name) { return screen.findChild<QLabel*>(name)->text(); }
    // Types the digits into the boxes and presses the main button.
    static void enter(QWidget& screen, const QString& digits)
    {
        QTest::keyClicks(pinField(screen), digits);
        // Does not wait for a save: after a second entry that matches, the caller has to wait
        // before it looks at the result.
        QTest::mouseClick(button(screen, "pinContinue"), Qt::LeftButton);
    }
};

TEST_F(PinSetupScreenTest, TheBoxesTakeDigitsAndASecondEntryThatDiffersStartsOver)
{
    PinSetupScreen screen(false);
    screen.show();
    EXPECT_EQ(text(screen, "pinScreenTitle"), "Security Lock Setup");
    EXPECT_EQ(text(screen, "pinStageTitle"), "Create Access PIN");
    EXPECT_FALSE(screen.findChild<ToggleSwitch*>("biometricSwitch")->isChecked());
    KitButton* go = button(screen, "pinContinue");
    EXPECT_EQ(go->text(), "CONTINUE");

    QTest::keyClicks(pinField(screen), "12a34");
    EXPECT_EQ(pinField(screen)->pin(), "1234") << "only digits go in";
    QTest::keyClick(pinField(screen), Qt::Key_Backspace);
    EXPECT_EQ(pinField(screen)->pin(), "123");
    EXPECT_FALSE(go->isEnabled()) << "three digits are not a PIN";
    // With 123 left, the 4 fills the last cell and the 5 is dropped; it does not replace the 4.
    QTest::keyClicks(pinField(screen), "45");
    EXPECT_EQ(pinField(screen)->pin(), "1234") << "a fifth digit is ignored";
    QTest::mouseClick(go, Qt::LeftButton);

    EXPECT_EQ(screen.stage(), PinSetupScreen::Stage::confirm);
    EXPECT_EQ(text(screen, "pinStageTitle"), "Confirm Security PIN");
    EXPECT_EQ(go->text(), "CONFIRM LOCK PIN");
    // The cells start empty, or the first entry would confirm itself.
    EXPECT_TRUE(pinField(screen)->pin().isEmpty());
    EXPECT_FALSE(button(screen, "pinBackToSetup")->isHidden());

    // A mismatch goes back to create and not to another try at confirming, since the mistake may
    // lie in the first entry.
    enter(screen, "4321");
    EXPECT_EQ(SnackBar::lastText(), "PINs do not match. Please try again.");
    EXPECT_EQ(screen.stage(), PinSetupScreen::Stage::create);
    EXPECT_EQ(go->text(), "CONTINUE");
    EXPECT_TRUE(pinField(screen)->pin().isEmpty());
    EXPECT_TRUE(button(screen, "pinBackToSetup")->isHidden());
}

TEST_F(PinSetupScreenTest, EachPhaseSaysWhatItWantsUnderABarWithoutABackArrow)
{
    PinSetupScreen screen(false);
    screen.show();
    auto* back = screen.findChild<QToolButton*>("appBarBack");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isHidden());
    const PinCodeField::Look look = pinField(screen)->look();
    EXPECT_EQ(look.shape, PinCodeField::CellShape::circle);
    EXPECT_FALSE(look.showDigits);
    EXPECT_EQ(text(screen, "biometricTitle"), "Biometric Authentication");
    EXPECT_EQ(text(screen, "biometricHint"), "Enable Fingerprint login fallback");

    struct Phase {
        PinSetupScreen::Stage stage;
        const char* title;
        const char* hint;
        const char* icon;
        const char* button;
    };
    // The rows follow the screen's own order: one screen walks through them, and the confirm row
    // is reached from the create row by entering 1234.
    const Phase phases[] = {
        {PinSetupScreen::Stage::create, "Create Access PIN", "Set up a quick 4-digit security PIN to prevent unauthorized ledger access",
         "lock", "CONTINUE"},
        {PinSetupScreen::Stage::confirm, "Confirm Security PIN", "Re-enter your 4-digit PIN to secure your ledger book", "shield",
         "CONFIRM LOCK PIN"},
    };
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.title);
        if (phase.stage == PinSetupScreen::Stage::confirm)
            enter(screen, "1234");
        EXPECT_EQ(screen.stage(), phase.stage);
        EXPECT_EQ(text(screen, "pinStageTitle"), phase.title);
        EXPECT_EQ(text(screen, "pinStageHint"), phase.hint);
        // The badge keeps the name of its icon in a dynamic property, which can be compared
        // without looking at pixels.
        EXPECT_EQ(screen.findChild<QLabel*>("pinBadge")->property("tvIcon").toString(), phase.icon);
        EXPECT_EQ(button(screen, "pinContinue")->text(), phase.button);
    }
    EXPECT_EQ(SnackBar::lastText(), "Please re-enter your PIN to confirm.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::info);
}

TEST_F(PinSetupScreenTest, ContinuingWithThreeDigitsDoesNothing)
{
    PinSetupScreen screen(false);
    screen.show();
    QTest::keyClicks(pinField(screen), "123");
    // However it is reached: the button, Enter in the cells, or the slot itself.
    QTest::mouseClick(button(screen, "pinContinue"), Qt::LeftButton);
    QTest::keyClick(pinField(screen), Qt::Key_Return);
    screen.proceed();
    EXPECT_EQ(screen.stage(), PinSetupScreen::Stage::create);
    EXPECT_EQ(pinField(screen)->pin(), "123");
    EXPECT_TRUE(SnackBar::lastText().isEmpty());
}

TEST_F(PinSetupScreenTest, APinThatCannotBeSavedKeepsTheScreen)
{
    // Nobody is signed in, so the store refuses the PIN.
    PinSetupScreen screen(false);
    screen.show();
    enter(screen, "2580");
    enter(screen, "2580");
    // The two entries match, so the save is tried; its failure is known when it ends, not at the
    // click.
    ASSERT_TRUE(test::waitUntil([&] { return !screen.isSaving(); }));
    EXPECT_EQ(SnackBar::lastText(), "Failed to save security PIN.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_EQ(routerProvider().location(), QString());
    // Unlike a mismatch, a failed save does not throw the screen back to create.
    EXPECT_EQ(screen.stage(), PinSetupScreen::Stage::confirm);
}

TEST_F(PinSetupScreenTest, AResetEndsOnTheDashboardWithoutLookingForBusinesses)
{
    signIn(owner());
    auto& businesses = businessProvider();
    // The load that goes with the sign-in has to be over before the counting starts, or its own
    // changes would be counted against the reset.
    ASSERT_TRUE(test::waitUntil([&] { return !businesses.state().isLoading; }));
    int changes = 0;
    QObject::connect(&businesses, &Notifier::changed, &businesses, [&] { ++changes; });

    PinSetupScreen screen(true);
    screen.show();
    EXPECT_EQ(text(screen, "pinScreenTitle"), "Reset Security PIN");
    enter(screen, "2580");
    enter(screen, "2580");
    ASSERT_TRUE(test::waitUntil([] { return routerProvider().location() == "/dashboard"; }));
    EXPECT_EQ(SnackBar::lastText(), "PIN reset successfully!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_EQ(changes, 0) << "the business list was not loaded";
    EXPECT_TRUE(authProvider().state().isPinVerified);
}

TEST_F(PinSetupScreenTest, ANewOwnerWithOnlyTheStandInBusinessIsSentToRegisterOne)
{
    struct Row {
        const char* what;
        QStringList businesses;
        bool biometric;
        QString location;
    };
    const Row rows[] = {
        {"only the stand-in", {"My Business"}, false, "/add-business"},
        {"the stand-in, with biometrics asked for", {" My Business "}, true, "/add-business"},
        {"a named shop", {"My Business", "Madina Store"}, false, "/dashboard"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        cacheBusinesses(row.businesses);
        signIn(owner());
        // Otherwise the success text of the row before would satisfy the check in this one.
        SnackBar::clearLast();
        test::fakeLocalAuth().available = row.biometric;
        PinSetupScreen screen(false);
        screen.show();
        // Gives the answer about the prompt time to reach the switch, which has to be visible
        // before it is clicked.
        test::settle();
        if (row.biometric)
            QTest::mouseClick(screen.findChild<ToggleSwitch*>("biometricSwitch"), Qt::LeftButton);
        enter(screen, "1357");
        enter(screen, "1357");
        ASSERT_TRUE(test::waitUntil([&] { return !routerProvider().location().isEmpty(); }));
        EXPECT_EQ(routerProvider().location(), row.location);
        EXPECT_EQ(SnackBar::lastText(), "Security PIN created successfully!");
        if (row.location == "/add-business") {
            // The registration page is told through the route's extra data that this is the first
            // business.
            EXPECT_EQ(routerProvider().stack().last().extra, QVariant(QVariantMap{{"isFirstBusiness", true}}));
        }
        // The PIN saved in this row must not be there when the next row signs in.
        test::fakeSecureStorage().values.clear();
    }
}

TEST_F(PinSetupScreenTest, TheBiometricSwitchIsOfferedOnlyWhereThePcHasAPromptAndNeverTakesThePinKeys)
{
    for (const bool available : {false, true}) {
        SCOPED_TRACE(available ? "a biometric prompt" : "no biometric prompt");
        test::fakeLocalAuth().available = available;
        PinSetupScreen screen(false);
        screen.show();
        screen.activateWindow();
        test::settle();
        auto* toggle = screen.findChild<ToggleSwitch*>("biometricSwitch");
        EXPECT_EQ(toggle->isVisible(), available);
        EXPECT_EQ(screen.findChild<QLabel*>("biometricTitle")->isVisible(), available);
        // Without a prompt there is no switch to click, so the rest applies to the second pass
        // alone.
        if (!available)
            continue;
        QTest::keyClicks(pinField(screen), "12");
        QTest::mouseClick(toggle, Qt::LeftButton);
        EXPECT_TRUE(toggle->isChecked());
        EXPECT_EQ(screen.focusWidget(), pinField(screen)) << "the click left the keys with the PIN";
        // Sent to whatever holds the focus and not to the cells directly: if the switch had taken
        // the focus, 34 would be lost and the PIN would stay at 12.
        QTest::keyClicks(screen.focusWidget(), "34");
        EXPECT_EQ(pinField(screen)->pin(), "1234");
    }
}

TEST_F(PinSetupScreenTest, TheRegisteredPageReadsItsMode)
{
    registerPinSetupPages();
    for (const bool reset : {false, true}) {
        // The page is built by its registered name from a map of arguments, so
        // registerPinSetupPages has to come first. The unique_ptr owns the page; the cast pointer
        // below only looks at it.
        std::unique_ptr<QWidget> page(PageRegistry::instance().create("PinSetupScreen", {{"isReset", reset}, {"email", "ali@bazaar.pk"}}));
        auto* screen = qobject_cast<PinSetupScreen*>(page.get());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->isReset(), reset);
        EXPECT_EQ(text(*screen, "pinAccount"), "ali@bazaar.pk");
    }
}

TEST_F(PinSetupScreenTest, Pictures)
{
    renderLooks("pin_setup_create", [] { return new PinSetupScreen(false, "ali@bazaar.pk"); }, [](QWidget& screen) -> QWidget* {
        QTest::keyClicks(pinField(screen), "12");
        return nullptr;
    });
    renderLooks("pin_setup_confirm",
                [] {
                    auto* screen = new PinSetupScreen(true);
                    screen->findChild<ToggleSwitch*>("biometricSwitch")->setChecked(true);
                    return screen;
                },
                [](QWidget& screen) -> QWidget* {
        enter(screen, "1234");
        // One digit is too short to confirm, so the screen stays at the confirm stage with one
        // cell filled.
        enter(screen, "9");
        return nullptr;
    });
}

} // namespace
} // namespace tv
