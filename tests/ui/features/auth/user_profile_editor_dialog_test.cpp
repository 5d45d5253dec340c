/*
 * Opens the profile editor over a page window and checks what it shows, what it refuses and what a
 * save leaves in the signed-in user. Tests of the whole path sign in and call open(), which goes
 * through showUserProfileEditorDialog; those that need a particular picture, address or CNIC build
 * the dialog directly on a changed copy of the owner. Picked files come from answers queued in the
 * file selector, and results are read from the dialog, the last snack bar message and the auth
 * state.
 */
#include "core/widgets/avatar_picker.h"
#include "core/widgets/buttons.h"
#include "core/widgets/labeled_field.h"
#include "features/auth/widgets/user_profile_editor_dialog.h"
#include "ui/features/screen_test.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

class UserProfileEditorDialogTest : public test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window.setProperty("tvRole", "page");
        // A plain QWidget draws no style sheet background without this attribute.
        window.setAttribute(Qt::WA_StyledBackground);
        window.resize(1000, 760);
        window.show();
    }
    void TearDown() override
    {
        // The window is a member and lives on after TearDown, so its dialogs would too. They are
        // deleted here, while the app state they were opened on still exists. findChildren returns
        // a list of its own, so deleting children during the loop doesn't disturb it.
        for (auto* d : window.findChildren<UserProfileEditorDialog*>())
            delete d;
        ScreenTest::TearDown();
    }
    UserProfileEditorDialog* open()
    {
        showUserProfileEditorDialog(&window);
        test::settle();
        // Null when no dialog was opened, which is what the test without a signed-in user expects.
        // The others assert the pointer before using it.
        return window.findChild<UserProfileEditorDialog*>();
    }
    // These three take the dialog as an argument, so they serve both the one open() finds and
    // those a test builds itself.
    static KitButton* button(QWidget& dialog, const char* name) { return dialog.findChild<KitButton*>(name); }
    static LabeledField* field(QWidget& dialog, const char* name) { return dialog.findChild<LabeledField*>(name); }
    static EntityAvatar* avatar(QWidget& dialog) { return dialog.findChild<AvatarPicker*>()->avatar(); }
    QWidget window;
};

TEST_F(UserProfileEditorDialogTest, WithoutASignedInUserItOnlySaysSo)
{
    // Nobody has signed in at this point, so the call ends in a message and no dialog.
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(SnackBar::lastText(), "No active user profile found.");
}

TEST_F(UserProfileEditorDialogTest, AnEmptyNameShowsUAndIsRefused)
{
    signIn(owner());
    auto* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->titleLabel()->text(), "My Profile & Picture");
    EXPECT_EQ(field(*dialog, "profileFullName")->text(), "Ali Raza");
    EXPECT_EQ(avatar(*dialog)->fallbackText(), "A");

    field(*dialog, "profileFullName")->lineEdit()->clear();
    // Three spaces count as no name: the avatar falls back to "U" and saving is refused, just as
    // for an empty field.
    QTest::keyClicks(field(*dialog, "profileFullName")->lineEdit(), "   ");
    EXPECT_EQ(avatar(*dialog)->fallbackText(), "U");
    QTest::mouseClick(button(*dialog, "profileSave"), Qt::LeftButton);
    test::settle();
    EXPECT_EQ(SnackBar::lastText(), "Name is required.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isSaving());
    // The refused name didn't reach the signed-in user either.
    EXPECT_EQ(authProvider().state().currentUser->fullName, "Ali Raza");
}

TEST_F(UserProfileEditorDialogTest, RemoveIsOfferedOnlyForAPictureThereIs)
{
    struct Row {
        const char* what;
        std::optional<QString> picture;
        bool pick;
        bool removable;
    };
    // Remove is expected for a saved address or a fresh pick. An address of two spaces counts as
    // no picture.
    for (const Row& row : {Row{"no picture", std::nullopt, false, false}, Row{"a blank address", "  ", false, false},
                           Row{"a saved picture", "https://cdn.example/avatars/ali.jpg", false, true},
                           Row{"a picked photo", std::nullopt, true, true}}) {
        SCOPED_TRACE(row.what);
        UserProfile user = owner();
        user.profilePicPath = row.picture;
        // Built on the stack with the window as parent: it is destroyed at the end of each pass,
        // also on continue, and so takes itself off the window before the next row.
        UserProfileEditorDialog dialog(user, &window);
        dialog.open();
        if (row.pick) {
            fileSelector().nextAnswers = {writePhoto()};
            // run waits for the pick to finish, so the avatar can be checked straight away.
            test::run(dialog.pickPhoto(UserProfileEditorDialog::PickMode::strict));
            EXPECT_TRUE(avatar(dialog)->showsPicture());
        }
        KitButton* remove = button(dialog, "removePhoto");
        // isHidden() tells whether the button itself was hidden, whatever the state of its
        // parents, which isVisible() would mix in.
        ASSERT_EQ(!remove->isHidden(), row.removable);
        if (!row.removable)
            continue;
        QTest::mouseClick(remove, Qt::LeftButton);
        // Holds for the picked photo too, although that user had no saved picture. Removing also
        // drops the pick, so the two are never set together here.
        EXPECT_TRUE(dialog.removesPhoto());
        EXPECT_FALSE(dialog.pickedPhoto());
        EXPECT_TRUE(remove->isHidden());
        EXPECT_EQ(avatar(dialog)->params().photoUrl, std::nullopt);
        EXPECT_EQ(avatar(dialog)->params().entityKeyName, std::nullopt);
        EXPECT_EQ(avatar(dialog)->fallbackText(), "A") << "the initial instead of the picture";
    }
}

TEST_F(UserProfileEditorDialogTest, AnUnreadableFileIsNamedOnlyByTheCamera)
{
    signIn(owner());
    auto* dialog = open();
    ASSERT_TRUE(dialog);
    const QString bad = writeNotAPicture();

    fileSelector().nextAnswers = {bad};
    QTest::mouseClick(button(*dialog, "choosePhoto"), Qt::LeftButton);
    // Silence can't be waited for. The emptied queue shows that the file was asked for, and the
    // settle gives a message the time to appear before the check that there is none.
    ASSERT_TRUE(test::waitUntil([&] { return fileSelector().nextAnswers.isEmpty(); }));
    test::settle();
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "Choose Photo lets it pass";

    // The first pick used up its answer, so the same file is queued again for the camera button.
    fileSelector().nextAnswers = {bad};
    QTest::mouseClick(dialog->findChild<AvatarPicker*>()->cameraButton(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    EXPECT_EQ(SnackBar::lastText(), "Unsupported image. Please select JPG or PNG.");
    // Neither way kept the file, so there is still nothing to remove.
    EXPECT_FALSE(dialog->pickedPhoto());
    EXPECT_TRUE(button(*dialog, "removePhoto")->isHidden());
}

TEST_F(UserProfileEditorDialogTest, TheNameAndAddressHaveLimitsWithCounters)
{
    signIn(owner());
    auto* dialog = open();
    ASSERT_TRUE(dialog);
    LabeledField* name = field(*dialog, "profileFullName");
    // The field opens with the owner's name, which would otherwise take up part of the limit.
    name->lineEdit()->clear();
    // Ten more than the limit: the first 60 letters stay and the rest are refused, so the counter
    // stops at 60/60.
    QTest::keyClicks(name->lineEdit(), QString(70, u'a'));
    EXPECT_EQ(name->text().size(), 60);
    EXPECT_EQ(name->counterLabel()->text(), "60/60");
    LabeledField* address = field(*dialog, "profileAddress");
    EXPECT_TRUE(address->counterLabel()->isVisible());
    EXPECT_EQ(address->counterLabel()->text(), "0/160");
}

TEST_F(UserProfileEditorDialogTest, SavingClosesAndSaysSo)
{
    signIn(owner());
    auto* dialog = open();
    ASSERT_TRUE(dialog);
    // Turns null when the dialog is deleted. The raw pointer must not be used once the save has
    // gone through.
    QPointer<UserProfileEditorDialog> alive(dialog);
    // The spaces around the number are there to be trimmed: the saved value below has none.
    field(*dialog, "profileCnic")->setText(" 42101-1234567-1 ");
    QTest::mouseClick(button(*dialog, "profileSave"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([] { return SnackBar::lastText() == "Profile & picture updated"; }));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    // A wait of its own, because the message may show before the dialog has been deleted.
    EXPECT_TRUE(test::waitUntil([&] { return alive.isNull(); })) << "closed and gone";
    const UserProfile saved = *authProvider().state().currentUser;
    EXPECT_EQ(saved.fullName, "Ali Raza");
    EXPECT_EQ(saved.cnic, "42101-1234567-1");
    EXPECT_EQ(saved.address, "");
}

TEST_F(UserProfileEditorDialogTest, Pictures)
{
    signIn(owner());
    UserProfile user = owner();
    user.address = "House 12, Gulberg III, Lahore";
    user.cnic = "35202-1234567-9";
    const QString photo = writePhoto();
    for (const bool withPhoto : {false, true}) {
        renderLooks(withPhoto ? "profile_editor_photo" : "profile_editor",
                    [] {
                        auto* page = new QWidget;
                        // The same styled page as the fixture's window, built anew for each
                        // picture.
                        page->setProperty("tvRole", "page");
                        page->setAttribute(Qt::WA_StyledBackground);
                        return page;
                    },
                    [&](QWidget& page) -> QWidget* {
                        // The page owns the dialog as its parent, so nothing here deletes it.
                        auto* dialog = new UserProfileEditorDialog(user, &page);
                        dialog->open();
                        if (withPhoto) {
                            // Queued inside the lambda so that each call of it finds an answer
                            // waiting; one queued outside would be gone after the first pick.
                            fileSelector().nextAnswers = {photo};
                            test::run(dialog->pickPhoto(UserProfileEditorDialog::PickMode::strict));
                        }
                        return dialog;
                    });
    }
}

} // namespace
} // namespace tv
