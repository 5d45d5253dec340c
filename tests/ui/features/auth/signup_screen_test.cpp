/*
 * Drives the signup form with typed keys and mouse clicks, then reads back field messages, the
 * snack bar, the route and the stored businesses. SetUp waits for the auth state to load and then
 * shows one screen. A test may call makeScreen again when it needs a blank form or one built after
 * a sign-in. Most checks start from a form that passes every rule and spoil one part of it, so
 * that a message can be traced to a single cause. The picture test renders screens of its own
 * instead of the fixture's.
 */
#include "core/routing/router_provider.h"
#include "core/widgets/avatar_picker.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/auth/screens/signup_screen.h"
#include "features/auth/widgets/profile_picture_sheet.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

class SignupScreenTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        auto& auth = authProvider();
        // A failed wait returns from SetUp before makeScreen, and GoogleTest then skips the test
        // body, so no test runs on a null screen.
        ASSERT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
        makeScreen();
    }
    void TearDown() override
    {
        // The screen is destroyed while the fixture beneath it still stands, since it must not
        // outlive the app state that ScreenTest::TearDown takes down.
        screen.reset();
        test::settle();
        ScreenTest::TearDown();
    }
    void makeScreen()
    {
        // The new screen is built before the assignment deletes the old one. Pointers to fields or
        // buttons of the old screen are dangling from here on, so look them up again.
        screen = std::make_unique<SignupScreen>();
        screen->resize(400, 800);
        screen->show();
        test::settle();
    }

    // The name must be the object name of a LabeledField on the current screen: callers use the
    // result without a null check.
    LabeledField* field(const char* name) const { return screen->findChild<LabeledField*>(name); }
    void type(const char* name, const QString& text)
    {
        LabeledField* f = field(name);
        // Clearing first makes the typed keys the whole content, so typing "" leaves the field
        // empty.
        f->setText({});
        // A field without a line edit takes its keys in the text edit. The cast gives both
        // branches one pointer type, which the conditional needs.
        QWidget* editor = f->lineEdit() ? static_cast<QWidget*>(f->lineEdit()) : f->textEdit();
        QTest::keyClicks(editor, text);
    }
    // A form that passes every rule.
    void fillValid()
    {
        type("fullNameField", "Ali Raza");
        type("emailField", "ali@bazaar.pk");
        type("mobileField", "3001234567");
        // Bare digits are enough, as the field adds the dashes: 3520212345678 reads
        // 35202-1234567-8.
        type("cnicField", "3520212345678");
        type("addressField", "Shop 12, Anarkali Bazaar, Lahore");
    }
    void registerProfile() { QTest::mouseClick(screen->findChild<KitButton*>("registerProfileButton"), Qt::LeftButton); }

    std::unique_ptr<SignupScreen> screen;
};

TEST_F(SignupScreenTest, EachFieldExplainsWhatItNeeds)
{
    struct Case {
        const char* field;
        const char* typed;
        // The field's text after typing. It differs from typed where the field formats its digits:
        // 4001234567 becomes 400-1234567.
        const char* shown;
        const char* message;
    };
    const Case cases[] = {
        {"fullNameField", "Al", "Al", "Name must be at least 3 characters long"},
        {"fullNameField", "   ", "   ", "Please enter your full name"},
        {"emailField", "ali@bazaar.store", "ali@bazaar.store", "Please enter a valid email address"},
        {"mobileField", "4001234567", "400-1234567", "Invalid format. Use: 3xx-xxxxxxx"},
        {"cnicField", "352021234567", "35202-1234567", "CNIC must be exactly 13 digits (xxxxx-xxxxxxx-x)"},
        {"cnicField", "", "", "Please enter your CNIC number"},
        {"addressField", "Block 7", "Block 7", "Please enter a complete detailed address"},
    };
    const char* const fields[] = {"fullNameField", "emailField", "mobileField", "cnicField", "addressField"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.typed + '"');
        // Refilling everything wipes out the previous case's bad value, so exactly one field is
        // wrong in each pass.
        fillValid();
        type(c.field, c.typed);
        registerProfile();
        EXPECT_EQ(field(c.field)->text(), c.shown);
        // All five fields are read, not just the spoiled one: the other four must stay without a
        // message. Wrapping the name in QString compares the text rather than the two pointers.
        for (const char* name : fields)
            EXPECT_EQ(field(name)->error(), QString(name) == c.field ? c.message : "") << name;
        EXPECT_FALSE(screen->isBusy());
        EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "nothing was sent";
    }
    type("cnicField", "35202123456789");
    EXPECT_EQ(field("cnicField")->text(), "35202-1234567-8") << "the fourteenth digit is refused";
}

TEST_F(SignupScreenTest, EnterSendsTheFormAndAMessageGoesOnceItsFieldIsRight)
{
    fillValid();
    type("fullNameField", "Al");
    // By the end only 300123 counts of this: the 0 and the space fall away. Those six digits are
    // too few, and the 4567 typed later completes 3001234567.
    type("mobileField", "0300 123");
    // Enter is pressed in a field that is itself valid, so the messages on the name and the mobile
    // number show that the whole form was checked.
    QTest::keyClick(field("emailField")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(field("fullNameField")->error(), "Name must be at least 3 characters long") << "Enter checked the form";
    EXPECT_EQ(field("mobileField")->error(), "Invalid format. Use: 3xx-xxxxxxx");
    // focusWidget() gives the child that last took the focus within the screen, so the check
    // doesn't depend on the window being active.
    EXPECT_EQ(screen->focusWidget(), field("fullNameField")->lineEdit()) << "the first field to mend has the keys";
    // "Al" becomes "Ali", which just reaches the minimum of three characters and gives the 3/60
    // read at the end.
    QTest::keyClicks(field("fullNameField")->lineEdit(), "i");
    EXPECT_TRUE(field("fullNameField")->error().isEmpty()) << "gone as soon as the name is long enough";
    EXPECT_FALSE(field("mobileField")->error().isEmpty()) << "the others wait until they are right";
    QTest::keyClicks(field("mobileField")->lineEdit(), "4567");
    EXPECT_EQ(field("mobileField")->text(), "300-1234567") << "typed with its trunk 0";
    EXPECT_TRUE(field("mobileField")->error().isEmpty());
    EXPECT_EQ(field("fullNameField")->counterLabel()->text(), "3/60");
}

TEST_F(SignupScreenTest, ARefusedRegistrationKeepsThisPcsData)
{
    cacheBusinesses({"Madina Store"});
    signIn(owner());
    auto& businesses = businessProvider();
    // The business must be loaded before the registration, or the checks at the end would have
    // nothing that could have been lost.
    ASSERT_TRUE(test::waitUntil([&] { return !businesses.state().isLoading && !businesses.state().businesses.isEmpty(); }));
    makeScreen();
    fillValid();
    registerProfile();
    // Not being busy could also hold before the registration has begun; the message is what shows
    // that it has ended.
    ASSERT_TRUE(test::waitUntil([&] { return !screen->isBusy() && !SnackBar::lastText().isEmpty(); }));

    // A missing error and an empty one both become an empty string here, and both lead to the
    // general message.
    const QString why = authProvider().state().errorMessage.value_or(QString());
    EXPECT_EQ(SnackBar::lastText(), why.isEmpty() ? QStringLiteral("Registration failed.") : why);
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::errorDark);
    // This test never sends the router anywhere, so an empty location means the refused
    // registration didn't navigate.
    EXPECT_EQ(routerProvider().location(), QString());
    EXPECT_FALSE(screen->findChild<QWidget*>("busyOverlay")->isVisible());
    EXPECT_TRUE(screen->findChild<KitButton*>("registerProfileButton")->isEnabled());
    ASSERT_EQ(businesses.state().businesses.size(), 1) << "nothing was cleared";
    EXPECT_EQ(businesses.state().businesses.first().name, "Madina Store");
    // The list above is the copy in memory; this is the one in secure storage, under kCacheKey, an
    // underscore and the user's id.
    EXPECT_TRUE(test::fakeSecureStorage().values.contains(BusinessNotifier::kCacheKey + u'_' + *owner().id));
}

TEST_F(SignupScreenTest, APickedPhotoShowsInTheAvatar)
{
    struct Case {
        const char* what;
        const char* option;
        QString file; // empty: the picker was cancelled
        bool kept;
        const char* message;
    };
    const Case cases[] = {
        {"a photo from the files", "galleryOption", writePhoto(), true, ""},
        {"a photo from the gallery", "galleryOption", writePhoto("counter.png"), true, ""},
        {"no picture at all", "galleryOption", writeNotAPicture(), false, "Unsupported image format. Please choose JPG or PNG."},
        {"cancelled", "galleryOption", QString(), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen has no photo, so one kept by an earlier case can't pass for this case's
        // result.
        makeScreen();
        // The last message outlives the screen, and the cases that expect none would otherwise
        // read the one before.
        SnackBar::clearLast();
        // The queued answer stands in for the user's choice in the file dialog. Once the queue is
        // empty the picker has asked, and the settle after that wait leaves time for the file to
        // be handled.
        fileSelector().nextAnswers = {c.file};
        QTest::mouseClick(screen->findChild<AvatarPicker*>()->cameraButton(), Qt::LeftButton);
        auto* sheet = screen->findChild<ProfilePictureSheet*>();
        ASSERT_TRUE(sheet && sheet->isVisible());
        EXPECT_FALSE(sheet->findChild<QPushButton*>("cameraOption")->isVisible()) << "this PC takes no photos: no camera is offered";
        QTest::mouseClick(sheet->findChild<QPushButton*>(c.option), Qt::LeftButton);
        ASSERT_TRUE(test::waitUntil([&] { return fileSelector().nextAnswers.isEmpty(); }));
        test::settle();
        EXPECT_EQ(screen->photo().has_value(), c.kept);
        EXPECT_EQ(screen->findChild<AvatarPicker*>()->avatar()->showsPicture(), c.kept);
        EXPECT_EQ(SnackBar::lastText(), c.message);
    }
}

TEST_F(SignupScreenTest, BothWaysBackLeadToTheLogin)
{
    for (const char* way : {"backToLogin", "secureLoginLink"}) {
        SCOPED_TRACE(way);
        // Each pass starts from /signup again; otherwise the /login left by the first click would
        // satisfy the second.
        routerProvider().go("/signup");
        QTest::mouseClick(screen->findChild<QAbstractButton*>(way), Qt::LeftButton);
        EXPECT_EQ(routerProvider().location(), "/login");
    }
}

TEST_F(SignupScreenTest, Pictures)
{
    renderLooks("signup_empty", [] { return new SignupScreen; });
    renderLooks("signup_errors", [] { return new SignupScreen; }, [](QWidget& w) -> QWidget* {
        auto& screen = static_cast<SignupScreen&>(w);
        QTest::keyClicks(screen.findChild<LabeledField*>("fullNameField")->lineEdit(), "Al");
        QTest::keyClicks(screen.findChild<LabeledField*>("mobileField")->lineEdit(), "3001234567");
        QTest::keyClicks(screen.findChild<LabeledField*>("cnicField")->lineEdit(), "352021234567");
        // Checks the form without sending it. The short name and the 12-digit CNIC fail, the
        // mobile number passes, and the email and address are still blank.
        screen.validate();
        return nullptr;
    });
    renderLooks("signup_photo_sheet", [] { return new SignupScreen; }, [](QWidget& w) -> QWidget* {
        w.findChild<AvatarPicker*>()->cameraButton()->click();
        // The sheet is looked up only after the click has settled, so that it is there to be
        // found.
        test::settle();
        return w.findChild<ProfilePictureSheet*>();
    });
}

} // namespace
} // namespace tv
