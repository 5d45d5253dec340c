/*
 * Exercises the PIN unlock screen together with the stores, the router and the limiter behind it.
 * Four digits, from keys or the keypad, start a check that runs on the event loop; its end shows
 * in the route, the snack bar and the count of wrong attempts, and the third wrong PIN opens the
 * e-mail challenge. Time comes from a fake clock, moved by hand or through runUntil. The usual
 * order is to sign in, make the screen, type and wait. Stores, storage and route are shared, so
 * loops put back what a round has changed.
 */
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/routing/router_provider.h"
#include "core/security/quarn_defense_controller.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/entity_avatar.h"
#include "core/widgets/labeled_field.h"
#include "core/widgets/page_registry.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/spinner.h"
#include "features/auth/screens/lock_pages.h"
#include "features/auth/screens/pin_unlock_screen.h"
#include "features/auth/state/auth_notifier.h"
#include "features/auth/widgets/forgot_pin_sheet.h"
#include "features/auth/widgets/pin_keypad.h"
#include "support/fake_clock.h"
#include "support/render_png.h"
#include "ui/core/widgets/kit_test.h"
#include "ui/features/layout_faults.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

using namespace std::chrono_literals;

UserProfile ali()
{
    // No mobile number: a wrong PIN cannot be taken for an owner's pairing code.
    return UserProfile{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Ali Raza", .email = "ali@shop.pk"};
}

const QString& pinHash()
{
    // The hash is memory-hard and so slow by design. Nearly every test needs it, so it is computed
    // once, on first use, and shared.
    static const QString hash = QuarnMtdShield::hashPinMemoryHard("1234");
    return hash;
}

// Holds at most one screen, made from the page registry, and the fake clock it runs on. The
// helpers signIn, makeScreen, type and runUntil are meant to be used in that order.
class PinUnlockScreenTest : public test::KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        registerLockPages();
        SnackBar::clearLast();
    }
    void TearDown() override
    {
        // The screen goes before the base fixture takes down what it set up, so it does not
        // outlive what it uses.
        screen.reset();
        SnackBar::dismiss();
        // The direction belongs to the application, and the picture test ends right to left;
        // without this line the next test would inherit it.
        qApp->setLayoutDirection(Qt::LeftToRight);
        KitTest::TearDown();
    }

    // The device holds the PIN 1234 of the user, who is signed in but locked.
    void signIn(std::optional<UserProfile> user = ali())
    {
        auto& auth = authProvider();
        // The store's own start-up load must be over, or it could end later and overwrite the
        // state set below.
        ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
        auto& secure = test::fakeSecureStorage().values;
        secure.insert("user_pin_hash", pinHash());
        secure.insert("pin_enabled", "true");
        // The new state starts from an empty AuthState, so a PIN verified earlier no longer
        // counts. With nullopt the state is left as it is, and a caller that wants nobody signed
        // in has to reset it first.
        if (user)
            auth.setState(AuthState{}.copyWith({.currentUser = *user}));
    }

    PinUnlockScreen& makeScreen(QSize size = {400, 800})
    {
        // The static_cast relies on the name being registered for this class. An earlier screen is
        // destroyed only after the new one is built, so the loops that call this reset the screen
        // themselves first.
        screen = std::unique_ptr<PinUnlockScreen>(static_cast<PinUnlockScreen*>(PageRegistry::instance().create("PinUnlockScreen", {})));
        screen->resize(size);
        screen->show();
        test::settle();
        return *screen;
    }

    // Keys far enough apart that none is taken for a bounce.
    void type(const QString& digits)
    {
        for (const QChar ch : digits) {
            // The digit keys have consecutive codes, so '4' gives Key_0 + 4 = Key_4. Only digits
            // may be passed: for another character digitValue is -1.
            QTest::keyClick(screen.get(), Qt::Key(Qt::Key_0 + ch.digitValue()));
            // 150 ms is more than the 100 ms within which the same key is taken for a bounce; 0000
            // would otherwise arrive as a single 0.
            clock.advance(150ms);
        }
    }

    // Lets the screen and the stores run, moving the fake time along with real time.
    bool runUntil(const std::function<bool()>& done)
    {
        return test::waitUntil([&] {
            // Without this step, whatever waits on the fake clock would never come due. Each poll
            // costs 20 ms of fake time, so 30 polls make 600 ms.
            clock.advance(20ms);
            return done();
        });
    }
    bool settledAfterPin()
    {
        return runUntil([&] { return !screen->isBusy(); });
    }
    AppDialog* challenge() const { return screen->findChild<AppDialog*>("securityChallengeDialog"); }
    QString location() const { return routerProvider().location(); }

    // Declared before the screen, so it is built first and destroyed after it: the screen is gone
    // before its clock.
    test::FakeClock clock;
    std::unique_ptr<PinUnlockScreen> screen;
};

TEST_F(PinUnlockScreenTest, TheRightPinFromTheKeyboardOpensTheDashboard)
{
    signIn();
    auto& s = makeScreen();
    EXPECT_EQ(s.findChild<QLabel*>("userName")->text(), "Ali Raza");
    type("123");
    EXPECT_EQ(s.enteredDigits(), "123");
    EXPECT_FALSE(s.isBusy());

    QTest::keyClick(&s, Qt::Key_4);
    EXPECT_TRUE(s.isBusy()) << "the fourth digit starts the check";
    EXPECT_EQ(s.statusText(), "Verifying PIN...");
    // Goes straight to the screen, past the overlay, so it is the screen itself that must refuse
    // the digit.
    s.keypadPress(5);
    EXPECT_EQ(s.enteredDigits(), "1234") << "a fifth digit is ignored";
    // While the check runs the overlay lies over every control.
    auto* overlay = s.findChild<QWidget*>("busyOverlay");
    ASSERT_TRUE(overlay && overlay->isVisible());
    for (QWidget* control : {static_cast<QWidget*>(s.findChild<PinKeypad*>()->digitKey(7)), static_cast<QWidget*>(s.findChild<QPushButton*>("logoutButton"))}) {
        // childAt gives the topmost widget at the centre of the control, the one a click there
        // would reach. It must be the overlay or something on it.
        QWidget* top = s.childAt(control->mapTo(&s, control->rect().center()));
        EXPECT_TRUE(top == overlay || overlay->isAncestorOf(top));
    }
    {
        // A turn of the overlay's spinner draws again only the keys under it, not the whole card
        // (a card drawn through its shadow's effect is drawn whole and blurred on every turn).
        auto* spinner = overlay->findChild<Spinner*>();
        ASSERT_TRUE(spinner);
        const QRect turning(spinner->mapTo(&s, QPoint()), spinner->size());
        QStringList drawnAway;
        // Installed on qApp, the filter sees the events of all widgets. It reports the paints and
        // returns false, so the painting itself goes on.
        struct KeyPaints : QObject {
            std::function<void(QObject*)> painted;
            bool eventFilter(QObject* o, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    painted(o);
                return false;
            }
        } keyPaints;
        auto* keypad = s.findChild<PinKeypad*>();
        keyPaints.painted = [&](QObject* o) {
            // Paints of widgets other than digit keys are passed over, and so are those of keys
            // the spinner overlaps, which have to be drawn again.
            for (int digit = 0; digit <= 9; ++digit)
                if (QWidget* key = keypad->digitKey(digit); o == key && !QRect(key->mapTo(&s, QPoint()), key->size()).intersects(turning))
                    drawnAway << QString::number(digit);
        };
        // What the overlay's coming up has to draw is drawn first.
        QApplication::processEvents();
        qApp->installEventFilter(&keyPaints);
        // repaint draws at once, without the event loop, so the filter is needed only around this
        // one call.
        spinner->repaint();
        qApp->removeEventFilter(&keyPaints);
        EXPECT_EQ(drawnAway, QStringList{}) << "keys away from the spinner drawn again by its turn";
    }

    ASSERT_TRUE(runUntil([&] { return location() == "/dashboard"; }));
    EXPECT_EQ(SnackBar::lastText(), "Access granted!");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_EQ(s.wrongAttempts(), 0);
    EXPECT_TRUE(authProvider().state().isPinVerified);
}

// The unlock writes what it keeps (attempts, session, the business) and the home is then built:
// on one turn of the event loop both would hold the window at once, so the home is built on a
// later one, after a timer started as the PIN was accepted has had its turn.
TEST_F(PinUnlockScreenTest, TheHomeIsBuiltOnATurnAfterThePinIsAccepted)
{
    signIn();
    makeScreen();
    // Empty until the timer has fired, which tells "not looked yet" apart from an empty route.
    std::optional<QString> routeOnTheNextTurn;
    QPointer<QTimer> turnTimer;
    auto& auth = authProvider();
    QObject::connect(&auth, &Notifier::changed, screen.get(), [&] {
        // The first change that reports the PIN as verified starts the timer; further changes,
        // while it runs or after it has fired, are ignored.
        if (!auth.state().isPinVerified || routeOnTheNextTurn || turnTimer)
            return;
        // A timer like the screen's own wait, not a posted call: timers of one wait go in the
        // order they were started, while a posted call and a timer may go in either order.
        turnTimer = new QTimer(screen.get());
        turnTimer->setSingleShot(true);
        QObject::connect(turnTimer, &QTimer::timeout, screen.get(), [&] { routeOnTheNextTurn = location(); });
        turnTimer->start(0);
    });
    const QString locked = location();
    type("1234");
    ASSERT_TRUE(runUntil([&] { return location() == "/dashboard"; }));
    // Reaching the dashboard is not enough: the route read by the timer shows whether the locked
    // page was still there on the next turn.
    ASSERT_TRUE(routeOnTheNextTurn.has_value());
    EXPECT_EQ(routeOnTheNextTurn->toStdString(), locked.toStdString()) << "the home was built on the turn that accepted the PIN";
}

TEST_F(PinUnlockScreenTest, HardwareKeys)
{
    struct Press {
        QEvent::Type type = QEvent::KeyPress;
        int key = 0;
        QString text{};
        Qt::KeyboardModifiers modifiers{};
        bool autoRepeat = false;
    };
    struct Case {
        const char* name;
        QString before; // digits already entered
        Press press;
        bool handled;
        QString after;
    };
    // Backspace is claimed even with nothing to remove. A key without a digit code, such as
    // Key_unknown, is judged by its text, so "7" still counts as 7.
    const Case cases[] = {
        {"a digit of the main row", "", {.key = Qt::Key_7, .text = "7"}, true, "7"},
        {"a digit of the numeric pad", "1", {.key = Qt::Key_3, .text = "3", .modifiers = Qt::KeypadModifier}, true, "13"},
        {"another key that types a digit", "", {.key = Qt::Key_unknown, .text = "7"}, true, "7"},
        {"a letter is left to others", "1", {.key = Qt::Key_A, .text = "a"}, false, "1"},
        {"Escape is left to others", "", {.key = Qt::Key_Escape}, false, ""},
        {"backspace removes the last digit", "12", {.key = Qt::Key_Backspace}, true, "1"},
        {"delete removes the last digit", "12", {.key = Qt::Key_Delete}, true, "1"},
        {"backspace with nothing entered", "", {.key = Qt::Key_Backspace}, true, ""},
        {"a held key repeats nothing", "1", {.key = Qt::Key_5, .text = "5", .autoRepeat = true}, false, "1"},
        {"a release is not a press", "", {.type = QEvent::KeyRelease, .key = Qt::Key_5, .text = "5"}, false, ""},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case, so no key of the case before can make this one a bounce. It
        // is not shown: handleKeyEvent is called directly and takes keys without that.
        PinUnlockScreen s;
        for (const QChar ch : c.before)
            s.keypadPress(ch.digitValue());
        QKeyEvent event(c.press.type, c.press.key, c.press.modifiers, c.press.text, c.press.autoRepeat);
        EXPECT_EQ(s.handleKeyEvent(&event), c.handled);
        EXPECT_EQ(s.enteredDigits(), c.after);
    }
}

TEST_F(PinUnlockScreenTest, FastTypingKeepsEveryDigitAndOnlyTheShownScreenListens)
{
    signIn();
    auto& s = makeScreen();
    // In fake time: 1 at 0 ms, 2 at 50, 2 again at 100 (dropped, 50 ms after the last one) and 2
    // at 150 (taken, 100 ms after the one accepted at 50).
    QTest::keyClick(&s, Qt::Key_1);
    clock.advance(50ms);
    QTest::keyClick(&s, Qt::Key_2);
    EXPECT_EQ(s.enteredDigits(), "12") << "another key soon after is typed, not a bounce";
    clock.advance(50ms);
    QTest::keyClick(&s, Qt::Key_2);
    EXPECT_EQ(s.enteredDigits(), "12") << "the same key again within 100 ms is a bounce";
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, {}, "a");
    EXPECT_FALSE(s.handleKeyEvent(&letter)) << "a letter is left to others, however soon it comes";
    // Had the dropped key restarted the interval, the next one would be only 50 ms behind it and
    // be lost. Exactly 100 ms is already enough.
    clock.advance(50ms);
    QTest::keyClick(&s, Qt::Key_2);
    EXPECT_EQ(s.enteredDigits(), "122") << "the bounce did not restart the interval";
    QTest::keyClick(&s, Qt::Key_Backspace);
    EXPECT_EQ(s.enteredDigits(), "12");
    QTest::keyClick(&s, Qt::Key_Backspace);
    EXPECT_EQ(s.enteredDigits(), "12") << "a second backspace at once is a bounce too";
    clock.advance(150ms);
    QTest::keyClick(&s, Qt::Key_Backspace);
    QTest::keyClick(&s, Qt::Key_3);
    EXPECT_EQ(s.enteredDigits(), "13");

    // Keys typed into the recovery sheet are its own.
    clock.advance(150ms);
    ForgotPinSheet* sheet = ForgotPinSheet::open(&s, ForgotPinSheet::Variant::unlock);
    test::settle();
    // The field already holds the account's address, and the text is added to its end. The digit
    // in it must not reach the PIN under the sheet.
    QTest::keyClicks(sheet->emailField()->lineEdit(), "a1@b.pk");
    EXPECT_EQ(sheet->emailField()->text(), "ali@shop.pka1@b.pk");
    EXPECT_EQ(s.enteredDigits(), "13");
    sheet->close();
    test::settle();

    EXPECT_TRUE(s.isPulsing());
    s.hide();
    EXPECT_FALSE(s.isPulsing());
    clock.advance(150ms);
    QTest::keyClick(&s, Qt::Key_9);
    EXPECT_EQ(s.enteredDigits(), "13") << "a hidden screen takes no keys";

    // Keys without a code of their own are told apart by the digit they type.
    PinUnlockScreen other;
    // Both events carry the same key code and come at the same fake moment. Compared by code, the
    // 5 would be dropped as a bounce of the 4.
    QKeyEvent four(QEvent::KeyPress, Qt::Key_unknown, {}, "4");
    QKeyEvent five(QEvent::KeyPress, Qt::Key_unknown, {}, "5");
    EXPECT_TRUE(other.handleKeyEvent(&four));
    EXPECT_TRUE(other.handleKeyEvent(&five));
    EXPECT_EQ(other.enteredDigits(), "45");
}

TEST_F(PinUnlockScreenTest, AFastPinOpensTheDashboardAndThePinHasTheFocusAtOnce)
{
    signIn();
    auto& s = makeScreen();
    auto* dots = s.findChild<QWidget*>("pinDots");
    ASSERT_TRUE(dots);
    EXPECT_EQ(s.focusWidget(), dots) << "the PIN takes the keyboard when the screen shows";
    EXPECT_EQ(dots->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    // A rolled PIN: every key comes 30 ms after the one before.
    for (const int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3}) {
        QTest::keyClick(&s, Qt::Key(key));
        clock.advance(30ms);
    }
    EXPECT_EQ(s.enteredDigits(), "123");
    QTest::keyClick(&s, Qt::Key_4);
    EXPECT_EQ(s.enteredDigits(), "1234");
    EXPECT_TRUE(s.isBusy()) << "the fourth digit starts the check";
    ASSERT_TRUE(runUntil([&] { return location() == "/dashboard"; }));
}

TEST_F(PinUnlockScreenTest, AClockSetBackSwallowsNoKey)
{
    signIn();
    auto& s = makeScreen();
    clock.advance(1h);
    QTest::keyClick(&s, Qt::Key_1);
    {
        // Creating it makes it the current clock. The time since the last key is then minus one
        // hour, which is below 100 ms and yet must not count as a bounce.
        test::FakeClock earlier; // an hour behind: the system clock was set back
        QTest::keyClick(&s, Qt::Key_1);
    }
    // The inner clock is gone here, so the fixture's own has to be the current one again before
    // anything asks for the time.
    Clock::setInstance(&clock);
    EXPECT_EQ(s.enteredDigits(), "11");
}

TEST_F(PinUnlockScreenTest, ThreeWrongPinsLeadToTheEmailChallenge)
{
    signIn();
    auto& s = makeScreen();
    const QString snacks[] = {"Incorrect PIN (2 attempts left before OTP challenge)", "Incorrect PIN (1 attempt left before OTP challenge)"};
    for (const QString& expected : snacks) {
        SCOPED_TRACE(expected.toStdString());
        // The wait below accepts any text, so the message of the round before must be gone.
        SnackBar::clearLast();
        type("0000");
        ASSERT_TRUE(runUntil([&] { return !SnackBar::lastText().isEmpty(); }));
        EXPECT_EQ(SnackBar::lastText(), expected);
        EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
        EXPECT_TRUE(s.isShaking());
        EXPECT_FALSE(s.isBusy());
        EXPECT_TRUE(s.enteredDigits().isEmpty());
        EXPECT_EQ(challenge(), nullptr);
        clock.advance(600ms);
        EXPECT_FALSE(s.isShaking());
    }

    SnackBar::clearLast();
    type("9999");
    ASSERT_TRUE(runUntil([&] { return challenge() != nullptr; }));
    EXPECT_EQ(s.wrongAttempts(), 3);
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no countdown and no store message on the third";
    AppDialog* dialog = challenge();
    EXPECT_FALSE(dialog->isWindow()) << "a dialog of the main window, not a window beside it";
    EXPECT_EQ(dialog->window(), screen->window());
    EXPECT_EQ(dialog->titleLabel()->text(), "Security Challenge");
    EXPECT_FALSE(dialog->isDismissible());
    EXPECT_TRUE(dialog->findChild<QLabel*>("challengeTarget")->text().contains("ali@shop.pk"));

    // Without a server the code cannot be sent; the code screen opens all the same.
    QTest::mouseClick(dialog->findChild<QPushButton*>("proceedToOtpButton"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return location() == "/verify-email-otp"; }));
    const QVariantMap extra = routerProvider().stack().last().extra.toMap();
    EXPECT_EQ(extra.value("email"), "ali@shop.pk");
    EXPECT_EQ(extra.value("isPinChallenge"), true);
}

TEST_F(PinUnlockScreenTest, WrongPinsBeforeARestartStillCount)
{
    signIn();
    makeScreen();
    for (int i = 0; i < 2; ++i) {
        type("0000");
        ASSERT_TRUE(settledAfterPin());
        ASSERT_FALSE(screen->isBusy());
    }
    ASSERT_EQ(screen->wrongAttempts(), 2);

    screen.reset();
    restartApp();
    signIn();
    auto& s = makeScreen();
    // The count arrives some time after the screen is made, so it is waited for. One more wrong
    // PIN then makes 2 + 1 = 3 and opens the challenge.
    ASSERT_TRUE(runUntil([&] { return s.wrongAttempts() == 2; })) << "the count comes back from the limiter";
    type("0000");
    ASSERT_TRUE(runUntil([&] { return challenge() != nullptr; }));
}

TEST_F(PinUnlockScreenTest, ChallengeWithoutAnEmailGoesToTheSignIn)
{
    UserProfile noEmail = ali();
    noEmail.email.clear();
    signIn(noEmail);
    // Recorded straight in the limiter, under the scope the PIN check uses, which saves typing two
    // wrong PINs; the one typed below is the third.
    for (int i = 0; i < 2; ++i)
        test::run(QuarnDefenseController::instance().recordFailure(AuthNotifier::kPinScope));
    auto& s = makeScreen();
    ASSERT_TRUE(runUntil([&] { return s.wrongAttempts() == 2; }));
    type("0000");
    ASSERT_TRUE(runUntil([&] { return challenge() != nullptr; }));
    EXPECT_TRUE(challenge()->findChild<QLabel*>("challengeTarget")->text().contains("your registered email"));
    QTest::mouseClick(challenge()->findChild<QPushButton*>("proceedToOtpButton"), Qt::LeftButton);
    ASSERT_TRUE(runUntil([&] { return location() == "/login"; }));
}

TEST_F(PinUnlockScreenTest, ACashierDeviceOpensThePosWithoutTheGreeting)
{
    signIn();
    // A counter linked as a cashier: its role cache says so in both places it keeps.
    test::fakeSecureStorage().values.insert("is_sub_device", "true");
    test::fakeSecureStorage().values.insert("sub_device_role", "Cashier");
    makeScreen();
    type("1234");
    // Waits for any route and not for /pos, so a wrong one shows up as a mismatch and not as a
    // time-out.
    ASSERT_TRUE(runUntil([&] { return location() != ""; }));
    EXPECT_EQ(location(), "/pos");
    EXPECT_NE(SnackBar::lastText(), "Access granted!");
}

TEST_F(PinUnlockScreenTest, TheTitleNamesTheUser)
{
    struct Case {
        const char* name;
        std::optional<UserProfile> user;
        QString title;
        QString letter;
    };
    const Case cases[] = {
        {"signed in", ali(), "Ali Raza", "A"},
        {"nobody signed in", std::nullopt, "Ledger Manager", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // signIn leaves the state alone when it gets no user, so the profile of the case before
        // has to be cleared here.
        authProvider().setState(AuthState{});
        signIn(c.user);
        PinUnlockScreen s;
        EXPECT_EQ(s.findChild<QLabel*>("userName")->text(), c.title);
        EXPECT_EQ(s.findChild<EntityAvatar*>()->fallbackText(), c.letter) << "no letter: the person icon";
    }
}

TEST_F(PinUnlockScreenTest, Fingerprint)
{
    struct Case {
        const char* name;
        bool accept;
        QString failCode;
        QString snack;
    };
    const Case cases[] = {
        {"accepted", true, "", "Access granted!"},
        {"not enrolled", false, "NotEnrolled", "No fingerprint is enrolled. Add one in the system's security settings."},
        // The store still holds the error of the PIN before: it is not this check's.
        {"cancelled", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The accepted case ends on the dashboard, and the next one has to start from the locked
        // route again.
        routerProvider().go("/pin-unlock");
        signIn();
        authProvider().setState(authProvider().state().copyWith({.errorMessage = "Incorrect PIN. Access Denied."}));
        SnackBar::clearLast();
        auto& prompt = test::fakeLocalAuth();
        prompt.available = true;
        prompt.accept = c.accept;
        prompt.failWithCode = c.failCode;

        auto& s = makeScreen();
        ASSERT_TRUE(s.isBiometricAvailable());
        EXPECT_TRUE(s.findChild<PinKeypad*>()->biometricKey()->isVisible());
        // At 590 ms of fake time the prompt has not come yet, and at 590 + 20 = 610 ms it has, so
        // its wait ends between the two.
        clock.advance(590ms);
        EXPECT_EQ(location(), "/pin-unlock") << "the prompt waits a moment after the page appears";
        clock.advance(20ms);
        if (c.accept) {
            ASSERT_TRUE(runUntil([&] { return location() == "/dashboard"; }));
        } else {
            // The route does not change on a refusal, so there is no new one to wait for: the
            // pending work is run and the old route must still be there.
            test::settle();
            EXPECT_EQ(location(), "/pin-unlock");
            EXPECT_FALSE(s.isBusy());
        }
        EXPECT_FALSE(s.isBiometricRunning());
        EXPECT_EQ(SnackBar::lastText(), c.snack);
        if (!c.accept && !c.snack.isEmpty()) {
            EXPECT_EQ(SnackBar::lastKind(), SnackKind::errorDark);
        }
        screen.reset();
    }
}

class PinUnlockPictures : public PinUnlockScreenTest {
protected:
    // Puts a dialog or sheet into a picture of the window: the window is rendered to a file, which
    // is read back, painted over and saved under the same path. The overlay is drawn at 0,0, so it
    // has to start at the window's top left corner.
    void renderWithOverlay(QWidget& window, QWidget& overlay, const QString& name)
    {
        test::expectSoundLayout(name, window);
        test::expectSoundLayout(name, overlay);
        const QString path = test::renderPng(window, name, window.width(), window.height());
        QImage picture(path);
        QPainter p(&picture);
        p.drawPixmap(0, 0, overlay.grab());
        p.end();
        picture.save(path);
    }
};

TEST_F(PinUnlockPictures, LightDarkPhoneDesktopLeftAndRightToLeft)
{
    signIn();
    test::fakeLocalAuth().available = true;
    for (const bool dark : {false, true}) {
        for (const bool rtl : {false, true}) {
            for (const QSize size : {QSize(400, 800), QSize(1280, 800)}) {
                useTheme(dark);
                qApp->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
                // A width of 400 is under 850 and gives phone, 1280 gives desktop; one of the
                // names is pin_unlock_dark_rtl_phone.
                const QString name = QStringLiteral("pin_unlock_%1_%2_%3").arg(dark ? "dark" : "light", rtl ? "rtl" : "ltr", size.width() < 850 ? "phone" : "desktop");
                auto& s = makeScreen(size);
                s.keypadPress(1);
                s.keypadPress(2);
                QTest::qWait(260); // the dots' fade runs in real time; only for the picture

                test::expectSoundLayout(name, s);
                test::renderPng(s, name, size.width(), size.height());
                screen.reset();
            }
        }
    }
    // Busy, the challenge and the recovery sheet, at phone width.
    useTheme(false);
    qApp->setLayoutDirection(Qt::LeftToRight);
    auto& s = makeScreen();
    // The fourth digit starts the check, and the picture is taken before runUntil lets it end.
    type("1234");
    test::expectSoundLayout("pin_unlock_busy", s);
    test::renderPng(s, "pin_unlock_busy", 400, 800);
    ASSERT_TRUE(runUntil([&] { return location() == "/dashboard"; }));
    screen.reset();

    for (const bool dark : {false, true}) {
        useTheme(dark);
        // The direction goes with the theme, so two rounds show both themes and both directions.
        qApp->setLayoutDirection(dark ? Qt::RightToLeft : Qt::LeftToRight);
        auto& again = makeScreen();
        for (int i = 0; i < 3; ++i) {
            type("0000");
            ASSERT_TRUE(settledAfterPin());
        }
        ASSERT_TRUE(challenge());
        test::settle();
        renderWithOverlay(again, *challenge(), dark ? "pin_unlock_challenge_dark_rtl" : "pin_unlock_challenge_light");
        challenge()->accept();
        test::settle();
        ForgotPinSheet* sheet = ForgotPinSheet::open(&again, ForgotPinSheet::Variant::unlock);
        test::settle();
        renderWithOverlay(again, *sheet, dark ? "forgot_pin_sheet_dark_rtl" : "forgot_pin_sheet_light");
        sheet->close();
        screen.reset();
        // Clears the three failures from the limiter, or the second round would start with them
        // already counted.
        test::run(QuarnDefenseController::instance().recordSuccess(AuthNotifier::kPinScope));
    }
}

TEST_F(PinUnlockScreenTest, SigningOutAsksAndKeepsChangesTheServerHasNotSeen)
{
    signIn();
    const QVariantMap sale{{"business_id", "b1"}, {"name", "Khalid"}, {"phone_number", "03001112223"}};
    // A customer written locally and not yet sent is the one change the sign-out has to find.
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", "c1", sale)));
    auto& s = makeScreen();
    routerProvider().go("/pin-unlock");
    auto* logout = s.findChild<QPushButton*>("logoutButton");
    ASSERT_TRUE(logout);

    // The one on screen: a closed dialog lingers until its deferred deletion.
    auto shown = [&](const char* name) -> AppDialog* {
        for (auto* d : s.findChildren<AppDialog*>(name))
            if (d->isVisible())
                return d;
        return nullptr;
    };
    logout->click();
    ASSERT_TRUE(runUntil([&] { return shown("logoutDialog") != nullptr; }));
    shown("logoutDialog")->findChild<QPushButton*>("logoutCancelButton")->click();
    // Waiting for the button too makes sure that the first sign-out has run its course and the
    // second click is taken.
    ASSERT_TRUE(runUntil([&] { return shown("logoutDialog") == nullptr && logout->isEnabled(); }));
    EXPECT_TRUE(authProvider().state().currentUser) << "a no keeps the session";

    logout->click();
    ASSERT_TRUE(runUntil([&] { return shown("logoutDialog") != nullptr; }));
    // A yes does not sign out yet: with a change still waiting, a second dialog takes over.
    shown("logoutDialog")->findChild<QPushButton*>("logoutConfirmButton")->click();
    ASSERT_TRUE(runUntil([&] { return shown("unsyncedLogoutDialog") != nullptr; }));
    EXPECT_TRUE(shown("unsyncedLogoutDialog")->findChild<QLabel*>("unsyncedLogoutText")->text().startsWith("1 change has not been synced yet."));
    EXPECT_FALSE(shown("unsyncedLogoutDialog")->findChild<QPushButton*>("signOutAnywayButton")) << "an ordinary sign-out never drops them";
    shown("unsyncedLogoutDialog")->findChild<QPushButton*>("unsyncedCancelButton")->click();
    const bool back = runUntil([&] { return shown("unsyncedLogoutDialog") == nullptr && logout->isEnabled(); });
    ASSERT_TRUE(back);
    EXPECT_TRUE(authProvider().state().currentUser) << "kept: the change is still on this PC";
    // The row is looked up in the local database itself, as a kept session alone would not prove
    // that the change survived.
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM customers WHERE id = 'c1'").toInt(), 1);
    EXPECT_NE(location(), "/login");
}

} // namespace
} // namespace tv
