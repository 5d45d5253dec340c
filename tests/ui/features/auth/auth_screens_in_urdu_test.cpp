// The sign-in, sign-up, code, PIN and lock screens and their sheets, dialogs and bars with Urdu
// or Roman Urdu chosen: every text in that language, the user's own values left as they are.
#include "core/utils/async.h"
#include "core/widgets/app_dialog.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/auth/screens/account_blocked_screen.h"
#include "features/auth/screens/email_otp_screen.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/screens/otp_screen.h"
#include "features/auth/screens/pin_setup_screen.h"
#include "features/auth/screens/pin_unlock_screen.h"
#include "features/auth/screens/signup_screen.h"
#include "features/auth/widgets/forgot_pin_sheet.h"
#include "features/auth/widgets/pair_device_sheet.h"
#include "features/auth/widgets/pin_code_field.h"
#include "features/auth/widgets/profile_picture_sheet.h"
#include "features/auth/widgets/sign_out_flow.h"
#include "features/auth/widgets/user_profile_editor_dialog.h"
#include "support/fake_clock.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>

#include <functional>
#include <memory>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Runs every test with Urdu chosen and a visible window that sheets and dialogs can open over.
// Tests look for two things: no English text left on show, and a given Urdu text present.
class AuthScreensInUrduTest : public test::ScreenTest {
protected:
    // The wait lets the sign-in state finish loading before the language is switched. If it times
    // out, the ASSERT ends SetUp and GoogleTest skips the test body.
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto& auth = authProvider();
        ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
        test::chooseLanguage(QStringLiteral("ur"));
        window.resize(1366, 768);
        window.show();
    }
    // A bar still on show is dismissed and pending events are run first. The language is shared by
    // the application, so it goes back to English here for the tests that follow.
    void TearDown() override
    {
        SnackBar::dismiss();
        test::settle();
        test::chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }
    static QString shownTexts(QWidget* root) { return test::textsShown(root).join(QStringLiteral(" | ")); }

    // The screens are not handed this clock, yet advancing it moves their timers. As a member it
    // exists before SetUp runs and, being declared before the window, outlives it.
    test::FakeClock clock;
    QWidget window;
};

struct ScreenCase {
    const char* name;
    // Returns a bare pointer, and the test that calls it decides how to hold it: full screens go
    // into a unique_ptr, while sheets, which have the window as their host, are watched with a
    // QPointer.
    std::function<QWidget*()> make;
    QString urdu; // one text the screen must show
};

TEST_F(AuthScreensInUrduTest, EveryScreenShowsItsTextsInUrdu)
{
    const ScreenCase cases[] = {
        {"login", [] { return new LoginScreen; }, u"محفوظ لاگ ان"_qs},
        {"sign-up", [] { return new SignupScreen; }, u"پروفائل بنائیں"_qs},
        {"SMS code", [] { return new OtpScreen(QStringLiteral("3001234567")); }, u"+92 3001234567 پر بھیجا گیا 4 ہندسوں کا کوڈ درج کریں"_qs},
        {"e-mailed code", [] { return new EmailOtpScreen(QStringLiteral("ali@example.com"), true, false, false); }, u"رجسٹریشن کی تصدیق"_qs},
        {"first PIN", [] { return new PinSetupScreen(false); }, u"رسائی PIN بنائیں"_qs},
        {"PIN reset", [] { return new PinSetupScreen(true, QStringLiteral("ali@example.com")); }, u"سیکیورٹی PIN ری سیٹ کریں"_qs},
        {"lock", [] { return new PinUnlockScreen; }, u"اپنا 4 ہندسوں کا PIN یا مالک کے آلے کا کوڈ درج کریں"_qs},
        {"account blocked", [] { return new AccountBlockedScreen(QStringLiteral("ali@example.com")); }, u"سیکیورٹی کی وجہ سے اکاؤنٹ بلاک"_qs},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> screen(c.make());
        screen->resize(1366, 768);
        screen->show();
        // The cast gives null for every other screen. The login screen is moved to the end of its
        // animations so that its texts are read in their final state.
        if (auto* login = qobject_cast<LoginScreen*>(screen.get()))
            login->finishAnimations();
        test::settle();
        // An empty list alone would also pass for a page that shows nothing, which is why the next
        // line asks for one known text. On failure both print all the texts on show.
        EXPECT_EQ(test::englishTextsShown(screen.get()), QStringList()) << shownTexts(screen.get()).toStdString();
        EXPECT_TRUE(test::textsShown(screen.get()).contains(c.urdu)) << shownTexts(screen.get()).toStdString();
    }
}

TEST_F(AuthScreensInUrduTest, TheLockedAccountSaysItOnceInUrdu)
{
    // Its fixed Urdu lines stand under the English ones; with Urdu chosen the translated line
    // already says it, so it is not said twice.
    AccountBlockedScreen screen(QStringLiteral("ali@example.com"));
    screen.show();
    test::settle();
    const QStringList texts = test::textsShown(&screen);
    // Exactly one: zero would mean the line was not translated, two that the fixed Urdu line still
    // stands beside the translated one.
    EXPECT_EQ(texts.count(u"سیکیورٹی وجوہات کی بنا پر اکاؤنٹ بلاک کر دیا گیا ہے۔ شناخت کی تصدیق کے لیے ہیلپ لائن/ایڈمن سے رابطہ کریں۔"_qs), 1)
        << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(u"لاگ ان اسکرین پر واپس جائیں"_qs)) << texts.join(" | ").toStdString();
}

TEST_F(AuthScreensInUrduTest, TheSheetsAndDialogsShowTheirTextsInUrdu)
{
    const ScreenCase cases[] = {
        {"pair device", [this] { return PairDeviceSheet::open(&window); }, u"عملے / کیشیئر کا آلہ جوڑیں"_qs},
        {"forgot PIN", [this] { return ForgotPinSheet::open(&window, ForgotPinSheet::Variant::signIn); }, u"بھولا ہوا PIN واپس حاصل کریں"_qs},
        {"profile picture", [this] { return ProfilePictureSheet::open(&window); }, u"پروفائل تصویر منتخب کریں"_qs},
        {"profile editor",
         [this] {
             auto* dialog = new UserProfileEditorDialog(UserProfile{.fullName = u"احمد خان"_qs}, &window);
             dialog->show();
             return dialog;
         },
         u"میری پروفائل اور تصویر"_qs},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The QPointer turns null if the sheet is deleted while events are settling, so the ASSERT
        // below reports that instead of the test reading a dead widget.
        QPointer<QWidget> sheet = c.make();
        test::settle();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(test::englishTextsShown(sheet), QStringList()) << shownTexts(sheet).toStdString();
        EXPECT_TRUE(test::textsShown(sheet).contains(c.urdu)) << shownTexts(sheet).toStdString();
        // Removes the sheet from the shared window before the next case opens its own. data()
        // hands over the raw pointer, and the QPointer clears itself.
        delete sheet.data();
        test::settle();
    }
}

TEST_F(AuthScreensInUrduTest, BarsAndCheckMessagesSpeakUrdu)
{
    {
        SCOPED_TRACE("a wrong SMS code");
        OtpScreen screen(QStringLiteral("3001234567"));
        screen.show();
        test::settle();
        // The screen makes its own code, so the wrong one is picked to differ from it: 1000
        // normally, and 1001 if the real code happens to be 1000.
        const QString wrong = screen.currentCode() == "1000" ? "1001" : "1000";
        QTest::keyClicks(screen.findChild<PinCodeField*>(), wrong);
        EXPECT_EQ(SnackBar::lastText(), u"غلط SMS OTP۔ براہ کرم کوڈ چیک کر کے دوبارہ کوشش کریں۔"_qs);
        // Once this much time has passed the screen shows the code itself in a bar, which replaces
        // the message about the wrong code. The words are translated, the digits stay as they are.
        clock.advance(OtpScreen::kShowCodeAfter);
        EXPECT_EQ(SnackBar::lastText(), u"Talvoro SMS کوڈ: "_qs + screen.currentCode());
    }
    {
        SCOPED_TRACE("a recovery address that is not one");
        QPointer<ForgotPinSheet> sheet = ForgotPinSheet::open(&window, ForgotPinSheet::Variant::signIn);
        test::settle();
        auto* field = sheet->findChild<LabeledField*>();
        ASSERT_TRUE(field);
        QTest::keyClicks(field->lineEdit(), "not-an-address");
        // The button is found by its Urdu label. If the label were not translated nothing would be
        // clicked, and the expectation on the bar would fail.
        for (auto* b : sheet->findChildren<KitButton*>())
            if (b->text() == u"بحالی کا OTP بھیجیں"_qs)
                b->click();
        test::settle();
        EXPECT_EQ(SnackBar::lastText(), u"براہ کرم درست ای میل پتہ درج کریں"_qs);
        delete sheet.data();
    }
    {
        SCOPED_TRACE("a mobile number that is not one");
        LoginScreen screen;
        screen.show();
        screen.finishAnimations();
        test::settle();
        auto* mobile = screen.findChild<LabeledField*>("mobileField");
        QTest::keyClicks(mobile->lineEdit(), "12");
        screen.findChild<KitButton*>("secureAccessButton")->click();
        test::settle();
        // This message appears among the page's own texts rather than in the snack bar, so the
        // shown texts are searched. The two digits typed are far short of the pattern it asks for.
        EXPECT_TRUE(test::textsShown(&screen).contains(u"یہ طرز استعمال کریں: 3xx-xxxxxxx"_qs)) << shownTexts(&screen).toStdString();
    }
}

TEST_F(AuthScreensInUrduTest, TheLossWarningIsOneSentenceAroundTheCountAndTheStep)
{
    struct Case {
        int count;
        QString sentence;
    };
    // The count picks the grammar as well as the number: 1 takes the singular noun and verb, 3 the
    // plural ones. The rest of the sentence is the same.
    const Case cases[] = {
        {1, u"1 تبدیلی ابھی سرور تک نہیں پہنچی۔ سائن آؤٹ انہیں اس پی سی سے ہٹا دے گا۔ انہیں رکھنے کے لیے انٹرنیٹ سے جڑیں اور سنک کا انتظار کریں۔"_qs},
        {3, u"3 تبدیلیاں ابھی سرور تک نہیں پہنچیں۔ سائن آؤٹ انہیں اس پی سی سے ہٹا دے گا۔ انہیں رکھنے کے لیے انٹرنیٹ سے جڑیں اور سنک کا انتظار کریں۔"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::optional<bool> agreed;
        // The lambda captures nothing and gets all it needs as parameters, because they live in
        // the coroutine's frame after the lambda itself is gone. The reference to agreed stays
        // valid since the test waits for the answer before leaving the loop body. The step and
        // button texts go in as English and must come out in Urdu.
        startDetached([](QWidget* host, int count, std::optional<bool>& out) -> QCoro::Task<> {
            out = co_await confirmLosingUnsyncedChanges(host, count, QStringLiteral("Signing out"), QStringLiteral("Sign Out Anyway"));
        }(&window, c.count, agreed));
        AppDialog* dialog = nullptr;
        // The dialog appears some time after the coroutine starts. Only a visible one is taken, so
        // a closed dialog left from the case before is passed over.
        ASSERT_TRUE(test::waitUntil([&] {
            for (auto* d : window.findChildren<AppDialog*>("signOutLossDialog"))
                if (d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        }));
        EXPECT_EQ(dialog->findChild<QLabel*>("signOutLossText")->text(), c.sentence);
        EXPECT_EQ(dialog->findChild<QPushButton*>("signOutAnywayButton")->text(), u"پھر بھی سائن آؤٹ کریں"_qs);
        EXPECT_EQ(dialog->findChild<QPushButton*>("keepSessionButton")->text(), u"انہیں رکھیں"_qs);
        EXPECT_EQ(test::englishTextsShown(dialog), QStringList());
        dialog->findChild<QPushButton*>("keepSessionButton")->click();
        // An empty optional means that the question is still open; a value means it was answered.
        // Keeping the session must answer false, not leave the coroutine hanging.
        ASSERT_TRUE(test::waitUntil([&] { return agreed.has_value(); }));
        EXPECT_FALSE(*agreed);
        test::settle();
    }
}

TEST_F(AuthScreensInUrduTest, RomanUrduReadsInLatinLetters)
{
    // Replaces the Urdu chosen in SetUp before the screen is built; TearDown returns to English
    // from either.
    test::chooseLanguage(QStringLiteral("ur_roman"));
    LoginScreen screen;
    screen.show();
    screen.finishAnimations();
    test::settle();
    const QStringList texts = test::textsShown(&screen);
    for (const QString& roman : {u"Mehfooz Login"_qs, u"MEHFOOZ RASAI"_qs, u"PIN / QR se Jorein"_qs})
        EXPECT_TRUE(texts.contains(roman)) << roman.toStdString() << " in " << texts.join(" | ").toStdString();
    // Roman Urdu is written in Latin letters, so the page must not be mirrored as it would be for
    // a right-to-left script.
    EXPECT_EQ(screen.layoutDirection(), Qt::LeftToRight);
    // The brand reads the same in every language, in the capitals of its font.
    const QLabel* brand = screen.findChild<QLabel*>("brandTitle");
    EXPECT_EQ(brand->text(), "Talvoro");
    EXPECT_EQ(brand->font().capitalization(), QFont::AllUppercase);
}

} // namespace
} // namespace tv
