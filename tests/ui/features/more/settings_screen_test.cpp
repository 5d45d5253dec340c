// The settings page as the owner and a cashier's counter see it: its rows, the stored lock and
// language read back, the language choice stored, the app lock asking for the PIN, a refused
// business delete and a refused profile save saying why, and the page and its currency sheet
// in a desktop and a phone window, in English and in Urdu.
#include "core/offline/sync_engine.h"
#include "core/providers/device_permission_notifier.h"
#include "core/services/device_session_service.h"
#include "core/utils/async.h"
#include "core/widgets/labeled_field.h"
#include "features/business/state/business_notifier.h"
#include "features/more/screens/settings_screen.h"
#include "features/more/widgets/app_lock_sheet.h"
#include "features/more/widgets/currency_selector_sheet.h"
#include "features/more/widgets/language_sheet.h"
#include "features/more/widgets/settings_tile.h"
#include "features/shell/widgets/business_edit_dialog.h"
#include "l10n/translate.h"
#include "support/fake_plugins.h"
#include "ui/features/chosen_language.h"
#include "ui/features/screen_test.h"

#include <QtWidgets/QAbstractButton>

namespace tv {
namespace {

using namespace test;

// Each test fills the fake storage or the businesses first, then opens the page and works on it
// through its tiles, sheets and dialogs.
class SettingsScreenTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Offline from the start, before the sign-in, so the tests run without a connection to the
        // backend.
        fakeConnectivity().set(false);
        signIn(owner());
    }
    // The screen is destroyed while the state it was built on still exists. English is put back
    // because a test may have chosen Urdu or Roman Urdu, and the choice would outlast it.
    void TearDown() override
    {
        screen.reset();
        chooseLanguage(QStringLiteral("en"));
        ScreenTest::TearDown();
    }
    // Returns once the stored settings have been read, so anything a test wants read back must be
    // in storage before this call. The reference is good until the next open() or the teardown.
    SettingsScreen& open(int width = 1366, int height = 768)
    {
        screen = std::make_unique<SettingsScreen>();
        screen->resize(width, height);
        screen->show();
        EXPECT_TRUE(waitUntil([&] { return screen->settingsLoaded(); }));
        settle();
        return *screen;
    }
    // The role is set in two places, the device session and the permission state, and they have to
    // agree. It can be called with the page already open; a settle() afterwards lets the rows
    // follow.
    static void becomeCashier()
    {
        DeviceSessionService::instance().setSession({{"role", "cashier"}, {"permission_level", 5}, {"is_active", true}});
        DevicePermissionState cashier;
        cashier.role = QStringLiteral("cashier");
        cashier.permissionLevel = 5;
        cashier.isOwner = false;
        devicePermissionProvider().setState(cashier);
    }
    // Gives the names in the order shown, so comparing the lists checks the order of the rows as
    // well as which ones are there.
    static QStringList rowNames(const SettingsScreen& s)
    {
        QStringList names;
        for (SettingsTile* t : s.shownTiles())
            names << t->objectName();
        return names;
    }
    std::unique_ptr<SettingsScreen> screen;
};

TEST_F(SettingsScreenTest, TheOwnerHasFifteenRowsACashierEleven)
{
    const QStringList owners{"settingsProfile",       "settingsBusinessProfile", "settingsCashierHub",    "settingsMultiDevice",
                             "settingsDarkMode",      "settingsAppLock",         "settingsPosSettings",   "settingsPrinterStudio",
                             "settingsBarcodeStudio", "settingsLanguage",        "settingsCurrency",      "settingsReferral",
                             "settingsDeleteBusiness", "settingsDeleteAccount",  "settingsLogout"};
    SettingsScreen& s = open();
    EXPECT_EQ(rowNames(s), owners);
    EXPECT_EQ(s.tile("settingsProfile")->subtitle(), "Ali Raza");
    EXPECT_EQ(s.tile("settingsCurrency")->subtitle(), "Rs. PKR");
    EXPECT_EQ(s.tile("settingsAppLock")->subtitle(), "None");

    // The role changes under an open page, so the rows have to go without the page being opened
    // again.
    becomeCashier();
    settle();
    // Made from the owner's list by taking four names out, 15 - 4 = 11, so the remaining rows must
    // also keep their order.
    QStringList cashiers = owners;
    for (const char* gone : {"settingsCashierHub", "settingsMultiDevice", "settingsDeleteBusiness", "settingsDeleteAccount"})
        cashiers.removeAll(QString::fromLatin1(gone));
    EXPECT_EQ(rowNames(s), cashiers);
    EXPECT_EQ(cashiers.size(), 11);
}

TEST_F(SettingsScreenTest, TheStoredLockAndLanguageReadBackAndAChoiceIsStoredAsItsCode)
{
    fakeSecureStorage().values.insert("pin_enabled", "true");
    // With both flags on, the label names the fingerprint and not the PIN; the next test has this
    // one off and reads "PIN Lock".
    fakeSecureStorage().values.insert("biometric_enabled", "true");
    fakeSecureStorage().values.insert("selected_language_code", "roman");
    SettingsScreen& s = open();
    EXPECT_EQ(s.lockLabel(), "Fingerprint");
    // lockLabel() is compared with the plain English word, while the row's subtitle is compared
    // with its translation.
    EXPECT_EQ(s.tile("settingsAppLock")->subtitle(), translate("Fingerprint"));
    EXPECT_EQ(s.tile("settingsLanguage")->subtitle(), "Roman Urdu") << "the older code reads as Roman Urdu";

    s.tile("settingsLanguage")->click();
    settle();
    LanguageSheet* sheet = s.languageSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->findChild<QAbstractButton*>("language_ur_roman"));
    sheet->findChild<QAbstractButton*>("language_ur_roman")->click();
    // Storage began with "roman", so finding "ur_roman" proves that the choice was written and
    // that the newer code is used.
    ASSERT_TRUE(waitUntil([] { return fakeSecureStorage().values.value("selected_language_code") == "ur_roman"; }))
        << fakeSecureStorage().values.value("selected_language_code").toStdString() << " / " << SnackBar::lastText().toStdString();
    // Said in the language just chosen.
    const QString said = translate("Language set to ") + "Roman Urdu";
    // The expected text is translated only after the new code is stored, so it is in the new
    // language; the toast may come a little later than the store.
    EXPECT_TRUE(waitUntil([&] { return SnackBar::lastText() == said; })) << SnackBar::lastText().toStdString();
}

// Starts from a PIN lock, picks no lock, cancels at the PIN question, and then checks storage,
// label, toast and sheet for any trace of a change.
TEST_F(SettingsScreenTest, LeavingThePinLockAsksForThePinAndACancelChangesNothing)
{
    fakeSecureStorage().values.insert("pin_enabled", "true");
    fakeSecureStorage().values.insert("biometric_enabled", "false");
    // No PIN is typed in this test, so the stored value is never matched against one.
    fakeSecureStorage().values.insert("user_pin_hash", "pin-hash-of-another-pin");
    SettingsScreen& s = open();
    ASSERT_EQ(s.lockLabel(), "PIN Lock");
    s.tile("settingsAppLock")->click();
    settle();
    ASSERT_TRUE(s.appLockSheet());
    // Whether there is a reader is found out after the sheet opens, so the option's state is
    // checked only once the answer is in.
    EXPECT_TRUE(waitUntil([&] { return s.appLockSheet()->knowsFingerprint(); }));
    EXPECT_FALSE(s.appLockSheet()->option(AppLockKind::fingerprint)->isEnabled()) << "no reader on this PC";
    EXPECT_TRUE(s.appLockSheet()->unavailableLine(AppLockKind::fingerprint)->isVisibleTo(s.appLockSheet()));

    // Cleared here so that the empty text at the end speaks for the cancelled change alone.
    SnackBar::clearLast();
    // Empty until the signal comes, which keeps "not finished yet" apart from every real outcome.
    // It is connected before the click so the signal cannot be missed.
    std::optional<AppLockSettings::Outcome> done;
    QObject::connect(&s, &SettingsScreen::lockChoiceDone, &s, [&](AppLockSettings::Outcome o) { done = o; });
    s.appLockSheet()->option(AppLockKind::none)->click();
    QWidget* asked = nullptr;
    // The dialog is opened in answer to the click but not necessarily within it, so the test looks
    // for it until it appears.
    ASSERT_TRUE(waitUntil([&] { return (asked = s.findChild<QWidget*>("currentPinDialog")) != nullptr; })) << "the PIN is asked first";
    asked->findChild<QAbstractButton*>("currentPinCancel")->click();
    // The checks below say that nothing changed, which means something only after the whole
    // attempt has ended.
    ASSERT_TRUE(waitUntil([&] { return done.has_value(); }));
    EXPECT_EQ(*done, AppLockSettings::Outcome::cancelled);
    EXPECT_EQ(fakeSecureStorage().values.value("pin_enabled"), "true");
    EXPECT_EQ(s.lockLabel(), "PIN Lock");
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "no toast for a change that did not happen";
    EXPECT_TRUE(s.appLockSheet() && s.appLockSheet()->isVisible()) << "the sheet stays";
}

TEST_F(SettingsScreenTest, ARefusedDeleteSaysTheStoresReasonAndNeverBusinessDeleted)
{
    // Two businesses are added so that the count of 2 at the end shows neither was removed.
    ASSERT_TRUE(run(businessProvider().addBusiness({.name = "Corner Store"})));
    ASSERT_TRUE(run(businessProvider().addBusiness({.name = "Second Shop"})));
    SettingsScreen& s = open();
    SnackBar::clearLast();
    // Started detached, because the test has to press the dialog's button while the dialog's task
    // is still running.
    startDetached(s.showDeleteBusinessDialog());
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = s.findChild<QWidget*>("deleteBusinessDialog")) != nullptr; }));
    dialog->findChild<QAbstractButton*>("deleteBusinessConfirm")->click();
    // Waits for any toast at all, so a wrong message fails the next check with its text shown
    // instead of running into the time limit.
    ASSERT_TRUE(waitUntil([] { return !SnackBar::lastText().isEmpty(); }));
    // No signed-in session of the backend on this PC: the store refuses and says why.
    EXPECT_EQ(SnackBar::lastText(), "Permission denied: Delete not allowed.");
    EXPECT_EQ(businessProvider().state().businesses.size(), 2);

    // The account has no delete of its own: the dialog says who can, and claims nothing.
    SnackBar::clearLast();
    startDetached(s.showDeleteAccountDialog());
    // The pointer is assigned anew inside the wait and from here on means the account dialog, not
    // the business one.
    ASSERT_TRUE(waitUntil([&] { return (dialog = s.findChild<QWidget*>("deleteAccountDialog")) != nullptr; }));
    EXPECT_EQ(labelText(dialog, "deleteAccountText"), "Contact support to delete your account");
    dialog->findChild<QAbstractButton*>("deleteAccountClose")->click();
    settle();
    EXPECT_NE(SnackBar::lastText(), "Account deleted");
}

TEST_F(SettingsScreenTest, ACashiersCounterSavingTheBusinessProfileIsRefusedAndWritesNothing)
{
    // Added while still the owner, so there is a business for the cashier to try to change.
    ASSERT_TRUE(run(businessProvider().addBusiness({.name = "Corner Store", .address = "Anarkali"})));
    run(businessProvider().loadBusinesses());
    // Counted after the business was added, so whatever that left in the queue is already included
    // and only the refused save could raise the number.
    const int queued = SyncEngine::instance().unsyncedCount();
    SettingsScreen& s = open();
    // The page was opened as the owner. The business profile row is among the eleven a cashier
    // keeps, so the dialog can still be reached and the refusal has to come at the save.
    becomeCashier();
    settle();
    ASSERT_TRUE(DeviceSessionService::instance().isCashier());
    s.tile("settingsBusinessProfile")->click();
    settle();
    auto* dialog = s.findChild<BusinessEditDialog*>();
    ASSERT_TRUE(dialog);
    // Both the name and the picture are changed, so the save has something to write if it is let
    // through.
    dialog->nameField()->setText("Cashier's Shop");
    dialog->choosePicture(QByteArray("\x89PNG-bytes"));
    SnackBar::clearLast();
    // run() returns when the save is over, so the checks below need no waiting.
    run(dialog->save());
    EXPECT_EQ(SnackBar::lastText(), "Permission denied");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(businessProvider().state().businesses.first().name, "Corner Store");
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), queued) << "nothing queued for the backend";
}

// Saves twice from the same dialog: first with a blank name, which is refused and leaves the
// dialog usable, then with a good name and a blank address and category.
TEST_F(SettingsScreenTest, TheOwnersSaveSaysItWasUpdatedAndABlankNameIsRefused)
{
    ASSERT_TRUE(run(businessProvider().addBusiness({.name = "Corner Store", .address = "Anarkali"})));
    run(businessProvider().loadBusinesses());
    SettingsScreen& s = open();
    EXPECT_EQ(s.tile("settingsBusinessProfile")->subtitle(), "Anarkali");
    s.tile("settingsBusinessProfile")->click();
    settle();
    // The dialog may be deleted after a save that succeeds; a guarded pointer turns null then
    // instead of dangling.
    QPointer<BusinessEditDialog> dialog = s.findChild<BusinessEditDialog*>();
    ASSERT_TRUE(dialog);
    // Three spaces, not an empty text: the name has to be judged after trimming.
    dialog->nameField()->setText("   ");
    run(dialog->save());
    EXPECT_EQ(SnackBar::lastText(), "Business name is required");
    dialog->nameField()->setText("Corner Store & Sons");
    // A blank address is accepted, unlike a blank name. Its effect shows at the end, where the
    // row's subtitle goes from "Anarkali" back to its general hint.
    dialog->addressField()->setText("  ");
    dialog->categoryField()->setText(" ");
    run(dialog->save());
    EXPECT_EQ(SnackBar::lastText(), "✓ Business profile & logo updated");
    const Business saved = businessProvider().state().businesses.first();
    EXPECT_EQ(saved.name, "Corner Store & Sons");
    EXPECT_EQ(saved.businessType, "General Store") << "a blank category";
    // Lets the open page take up the saved business before its row is read.
    settle();
    EXPECT_EQ(s.tile("settingsBusinessProfile")->subtitle(), "Set shop name, phone & receipt address");
}

TEST_F(SettingsScreenTest, PicturesOfThePageAndTheCurrencySheetInEveryWindowAndInUrdu)
{
    // The cast holds because build, below, makes nothing but settings screens. Waiting for the
    // stored settings keeps half-loaded rows out of the pictures.
    const auto loaded = [](QWidget& w) -> QWidget* {
        auto* s = static_cast<SettingsScreen*>(&w);
        EXPECT_TRUE(waitUntil([s] { return s->settingsLoaded(); }));
        return nullptr;
    };
    // Goes further than the step above: it opens the currency sheet, narrows it by a search and
    // returns the sheet as the widget of interest.
    const auto rupee = [](QWidget& w) -> QWidget* {
        auto* s = static_cast<SettingsScreen*>(&w);
        EXPECT_TRUE(waitUntil([s] { return s->settingsLoaded(); }));
        s->showCurrencySheet();
        settle();
        CurrencySelectorSheet* sheet = s->currencySheet();
        EXPECT_TRUE(sheet);
        sheet->searchField()->setText("rupee");
        // The search goes by the currency's name, as "rupee" is in none of these codes. The list
        // is compared in order, with PKR first.
        EXPECT_EQ(sheet->shownCodes(), (QStringList{"PKR", "INR", "LKR", "NPR", "MUR", "SCR"}));
        return sheet;
    };
    const auto build = [] { return new SettingsScreen; };
    renderLooks(QStringLiteral("settings"), build, loaded, kWindowLooks);
    renderLooks(QStringLiteral("settings_currency"), build, rupee, kWindowLooks);
    // From here on the same two steps run in Urdu. The English pictures had to be made before
    // this, and the teardown puts English back.
    chooseLanguage(QStringLiteral("ur"));
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
    renderLooks(QStringLiteral("settings"), build, loaded, kUrdu);
    renderLooks(QStringLiteral("settings_currency"), build, rupee, kUrdu);
}

} // namespace
} // namespace tv
