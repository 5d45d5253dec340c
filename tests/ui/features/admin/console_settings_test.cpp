// The console's settings: maintenance mode and the broadcast are shown as changed only after
// the store saved them; a refused save leaves the value, says why on red, and loses no text; an
// empty broadcast asks before it clears the announcement.
#include "console_test_fixture.h"

#include "core/widgets/app_dialog.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

namespace tv {
namespace {

using namespace test;

// Drives the settings view through its tiles and dialogs, and compares the store's state with what
// is shown. Each test opens the console first, because the helpers look tiles up in the view
// m_console shows at that moment. Where a test needs a starting value it copies the store's state,
// changes the copy and sets it back, so the view follows without a real save. A click that starts
// a save is awaited, since the answer may come after the click has returned.
class ConsoleSettingsTest : public ConsoleTest {
protected:
    AdminDashboardScreen& openSettings()
    {
        AdminDashboardScreen& console = openConsole();
        console.selectView(admin::ConsoleViewIndex::settings);
        return console;
    }
    QString subtitle(const char* tile) const
    {
        // The lookup is repeated on each call, so no pointer outlives a change of view. A missing
        // tile gives "<no tile>", which fails the caller's comparison with a readable value
        // instead of dereferencing null.
        auto* t = m_console->shownView()->findChild<QWidget*>(QLatin1String(tile));
        return t ? labelText(t, "settingsTileSubtitle") : QStringLiteral("<no tile>");
    }
    QPushButton* tile(const char* name) const { return m_console->shownView()->findChild<QPushButton*>(QLatin1String(name)); }
    // The store answered: the control waits no longer and a snack bar said how it went.
    bool answered(const char* control) const
    {
        // Both conditions are needed: an enabled tile alone could also mean that the save has not
        // begun. The check relies on no snack bar text being left from before the click.
        return waitUntil([&] { return tile(control)->isEnabled() && !SnackBar::lastText().isEmpty(); }, std::chrono::seconds(20));
    }
};

TEST_F(ConsoleSettingsTest, TheTilesShowTheStoresValues)
{
    struct Row {
        bool maintenance;
        const char* broadcast;
        const char* maintenanceText;
        const char* announcementText;
    };
    openSettings();
    // The two rows cover both ends: an empty broadcast reads "None active", while "  Eid timings
    // " must appear with its blanks, so the tile does not trim. The last three subtitles are the
    // same in both rows because they do not depend on these fields.
    for (const Row& r : {Row{false, "", "Disabled", "None active"}, Row{true, "  Eid timings  ", "Enabled", "  Eid timings  "}}) {
        AdminState s = adminProvider().state();
        s.maintenanceMode = r.maintenance;
        s.broadcastMessage = QString::fromUtf8(r.broadcast);
        adminProvider().setState(s);
        EXPECT_EQ(subtitle("settingsMaintenance"), r.maintenanceText);
        EXPECT_EQ(subtitle("settingsAnnouncement"), r.announcementText);
        EXPECT_EQ(subtitle("settingsAppVersion"), "v9.5.0");
        EXPECT_EQ(subtitle("settingsCurrency"), "PKR (Rs)");
        EXPECT_EQ(subtitle("settingsSecurityLock"), "Biometric / PIN Enabled");
    }
}

TEST_F(ConsoleSettingsTest, ARefusedMaintenanceSaveKeepsTheFlagAndSaysWhyOnRed)
{
    openSettings();
    AdminState before = adminProvider().state();
    // The flag must start as false, otherwise a false value after the click would not show that
    // the change was refused.
    ASSERT_FALSE(before.maintenanceMode);
    tile("settingsMaintenance")->click();
    ASSERT_TRUE(answered("settingsMaintenance"));
    // The store in this test has no backend to save to: it refuses.
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(SnackBar::lastText().startsWith("Maintenance mode not changed")) << SnackBar::lastText().toStdString();
    EXPECT_FALSE(adminProvider().state().maintenanceMode);
    EXPECT_EQ(subtitle("settingsMaintenance"), "Disabled");
    EXPECT_FALSE(m_console->findChild<QWidget*>("maintenanceBadge")->isVisible());
}

TEST_F(ConsoleSettingsTest, WhileAConfigurationSaveRunsBothControlsWait)
{
    openSettings();
    AdminState s = adminProvider().state();
    // Only the flag is set and no save runs, so the waiting state can be checked without timing.
    // One flag disables both tiles, whichever setting is being saved.
    s.isSavingConfig = true;
    adminProvider().setState(s);
    EXPECT_FALSE(tile("settingsMaintenance")->isEnabled());
    EXPECT_FALSE(tile("settingsAnnouncement")->isEnabled());
    s.isSavingConfig = false;
    adminProvider().setState(s);
    EXPECT_TRUE(tile("settingsMaintenance")->isEnabled());
    EXPECT_TRUE(tile("settingsAnnouncement")->isEnabled());
}

TEST_F(ConsoleSettingsTest, ARefusedBroadcastKeepsTheDialogAndItsText)
{
    openSettings();
    AdminState s = adminProvider().state();
    // A non-empty starting value lets the end of the test tell "left alone" from "cleared" and
    // from "replaced by the typed text".
    s.broadcastMessage = QStringLiteral("Old notice");
    adminProvider().setState(s);
    tile("settingsAnnouncement")->click();
    settle();
    auto* dialog = shownDialog("broadcastDialog");
    ASSERT_TRUE(dialog);
    auto* text = dialog->findChild<QPlainTextEdit*>("broadcastText");
    EXPECT_TRUE(text->toPlainText().isEmpty()) << "the dialog opens empty, not with the current text";
    QTest::keyClicks(text, "Server upgrade tonight");
    buttonIn(dialog, "broadcastConfirm")->click();
    // Here the dialog's own confirm button shows that the save is over, since the dialog stays
    // open after a refusal. The wait also needs a snack bar text, as the button is enabled before
    // the save too.
    ASSERT_TRUE(waitUntil([&] { return buttonIn(dialog, "broadcastConfirm")->isEnabled() && !SnackBar::lastText().isEmpty(); },
                          std::chrono::seconds(20)));
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
    EXPECT_TRUE(SnackBar::lastText().startsWith("Announcement not saved")) << SnackBar::lastText().toStdString();
    EXPECT_NE(SnackBar::lastText(), "Broadcast announcement synced to all users!");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(text->toPlainText(), "Server upgrade tonight");
    EXPECT_EQ(adminProvider().state().broadcastMessage, "Old notice");
    EXPECT_EQ(subtitle("settingsAnnouncement"), "Old notice");
}

TEST_F(ConsoleSettingsTest, AnEmptyBroadcastAsksBeforeClearing)
{
    openSettings();
    AdminState s = adminProvider().state();
    s.broadcastMessage = QStringLiteral("Old notice");
    adminProvider().setState(s);
    tile("settingsAnnouncement")->click();
    settle();
    auto* dialog = shownDialog("broadcastDialog");
    ASSERT_TRUE(dialog);
    // Nothing was typed, so confirm is pressed on an empty text; the stored "Old notice" is what a
    // clear would remove.
    buttonIn(dialog, "broadcastConfirm")->click();
    settle();
    auto* ask = shownDialog("clearAnnouncementDialog");
    ASSERT_TRUE(ask) << "an empty text asks first";
    // shownDialog returns a QDialog here, and the title label is reached through AppDialog. The
    // cast is unchecked, so it holds only while this dialog is built as an AppDialog.
    EXPECT_EQ(static_cast<AppDialog*>(ask)->titleLabel()->text(), "Clear the announcement?");
    buttonIn(ask, "clearAnnouncementCancel")->click();
    settle();
    EXPECT_TRUE(SnackBar::lastText().isEmpty()) << "nothing was saved, so nothing is said";
    // Cancelling the question closes only the question: the broadcast dialog underneath stays open
    // for the operator to go on typing.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(adminProvider().state().broadcastMessage, "Old notice");
    // Cancel in the broadcast dialog saves nothing either.
    buttonIn(dialog, "broadcastCancel")->click();
    settle();
    EXPECT_FALSE(shownDialog("broadcastDialog"));
    EXPECT_EQ(adminProvider().state().broadcastMessage, "Old notice");
}

} // namespace
} // namespace tv
