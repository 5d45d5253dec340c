// The backup screen: its start with and without a stored sign-in, connecting, Backup Now with its
// progress, the Drive list (a failed listing, restore, delete), backup files on this PC (also
// damaged or foreign ones), one operation at a time, and the back arrow.
#include "backup_screen_fixture.h"

#include "core/platform/plugin_registry.h"
#include "core/routing/router_provider.h"
#include "core/widgets/buttons.h"
#include "core/widgets/entity_avatar.h"
#include "features/backup/widgets/backup_status_panel.h"
#include "features/backup/widgets/backup_time_text.h"
#include "features/backup/widgets/drive_backups_section.h"
#include "features/backup/widgets/google_drive_card.h"
#include "features/backup/widgets/local_backup_card.h"
#include "core/widgets/elided_label.h"
#include "features/customers/state/customer_notifier.h"
#include "support/fake_clock.h"
#include "support/fake_plugins.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

// Plays the user at the backup screen with mouse clicks and key presses, and compares what the
// widgets say with the fake Google account, the answers given to the file selector and the rows in
// the local database. A test first prepares what is stored (a sign-in, uploads, edited rows) and
// then calls open(), since the screen is expected to start from that state. Operations run
// asynchronously, so results are read after waitIdle(), and questions are met through answer(),
// which waits for its dialog. The screen, the notifier behind backups() and the last snack bar
// text are shared by the steps of a test, so loops clear or rebuild them between rounds.
class BackupScreenFlowTest : public BackupScreenTest {
protected:
    // Presses a button as a user would. The checks come first because Qt drops a mouse click on a
    // disabled widget, and the test would then go wrong much later. A failed ASSERT leaves this
    // helper and not the calling test, which runs on with the failure recorded.
    void click(QAbstractButton* button)
    {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    void clickNamed(const char* name) { click(find<QAbstractButton>(name)); }
    // Answers the open dialog of that name with its confirming or its cancelling button.
    void answer(const char* dialogName, bool yes)
    {
        // The question may come some time after the click that leads to it, for instance once a
        // chosen file has been read, so the dialog is waited for and not expected at once.
        ASSERT_TRUE(waitUntil([&] { return dialog(dialogName) != nullptr; })) << dialogName;
        QWidget* d = dialog(dialogName);
        // The button is found by a naming rule: for "restoreBackupDialog" the yes is
        // "restoreBackupDialogConfirm" and the no is "restoreBackupDialogCancel". A dialog must
        // follow this rule to be answered from here.
        const QString button = QLatin1String(dialogName) + (yes ? "Confirm" : "Cancel");
        QTest::mouseClick(d->findChild<QAbstractButton*>(button), Qt::LeftButton);
        settle();
    }
    QString dialogText(const char* dialogName)
    {
        // Without an open dialog, or without its "...Text" label, the answer is an empty string,
        // so a comparison fails with a readable difference and does not crash.
        QWidget* d = dialog(dialogName);
        auto* label = d ? d->findChild<QLabel*>(QLatin1String(dialogName) + "Text") : nullptr;
        // What the user reads: without the marks that let a long file name wrap.
        return label ? label->text().remove(QChar(0x200B)).remove(QChar(0x2066)).remove(QChar(0x2069)) : QString();
    }
    DriveBackupsSection* section() const { return screen->backupsSection(); }
    // Finds a button inside one row of the Drive list, as the rows share the same object names. A
    // missing row gives null, which click() reports as a failure.
    QToolButton* rowButton(int row, const char* name) const
    {
        QWidget* r = section()->row(row);
        return r ? r->findChild<QToolButton*>(QLatin1String(name)) : nullptr;
    }
    QString connectedState() const { return text("googleDriveState"); }
    // Where the file selector's next answer points: a file in a folder of the test's own.
    QString pathFor(const QString& name) { return QDir(m_files.path()).filePath(name); }
    // The file is closed when f goes out of scope, which also flushes it, so the bytes are on disk
    // before the screen is asked to read them.
    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Removed with its contents when the fixture is destroyed. GoogleTest builds a new fixture for
    // each test, so a file written by one test is not found by another.
    QTemporaryDir m_files;
};

// Checks both starts in one test: first with no sign-in stored, then with one. The first part has
// its own block, so its clock and its screen are gone before the second part prepares its data.
TEST_F(BackupScreenFlowTest, OpensNotConnectedOrConnectedWithItsBackupsListed)
{
    {
        SCOPED_TRACE("nothing remembered");
        const FakeClock clock(QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC));
        open();
        EXPECT_EQ(connectedState(), "NOT CONNECTED");
        EXPECT_TRUE(shown("googleConnectButton"));
        EXPECT_FALSE(shown("backupNowBox"));
        EXPECT_FALSE(shown("driveBackupsSection"));
        EXPECT_TRUE(shown("localBackupCard"));
        // Never backed up: no time, no check mark, and Drive's state as it is.
        EXPECT_EQ(text("backupUpToDate"), "No backup yet");
        EXPECT_EQ(text("backupCardUpToDate"), "No backup yet.");
        EXPECT_EQ(text("backupCardDrive"), "Google Drive is not connected");
        EXPECT_TRUE(shown("backupCloudNotice")) << "asks to connect Drive while it is not";
        // With no backup made there is no time to put under the heading, so the heading, the time
        // and the pulsing mark must be hidden together and not left empty.
        for (const char* hidden : {"backupLastHeading", "backupLastTime", "backupPulseMark"})
            EXPECT_FALSE(shown(hidden)) << hidden;
        // The first screen is destroyed before the sign-in is stored, so the open() below is a
        // true start and not a change seen by a screen already running.
        screen.reset();
    }
    SCOPED_TRACE("a sign-in remembered");
    signedInBefore();
    const DriveUploadResult made = uploadNow();
    // The upload's own time differs from run to run. Setting it by hand fixes the expected text:
    // 2026-01-12T10:00 in UTC has to appear as "10:00 AM Jan 12, 2026".
    google.files()[made.fileId].modifiedTime = QStringLiteral("2026-01-12T10:00:00.000Z");
    open();
    EXPECT_EQ(connectedState(), "CONNECTED");
    EXPECT_TRUE(shown("googleDriveDisconnect"));
    EXPECT_FALSE(shown("googleConnectPrompt"));
    // The renewal gives the remembered details; none were stored by this device's sign-in.
    EXPECT_EQ(text("googleAccountName"), "Google User");
    EXPECT_TRUE(shown("backupNowBox"));
    ASSERT_EQ(section()->rowCount(), 1);
    EXPECT_EQ(section()->row(0)->findChild<ElidedLabel*>("driveBackupName")->fullText(), made.fileName);
    EXPECT_FALSE(section()->emptyText()->isVisibleTo(screen.get()));
    // Drive's UTC time as Drive gives it, whatever this PC's zone; the size in its unit.
    const QString meta = section()->row(0)->findChild<QLabel*>("driveBackupMeta")->text();
    // The size comes from the bytes the fake Drive holds, put through the same formatter as the
    // row's. Its spaces become no-break spaces, so the number and its unit cannot be parted at the
    // end of a line.
    EXPECT_EQ(meta, QStringLiteral("10:00 AM Jan 12, 2026 • ") + QString(DriveBackupItem{.size = google.files()[made.fileId].content.size()}.formattedSize()).replace(u' ', QChar::Nbsp));
    // The expected text is built from the time the service gives back, with the formatter of the
    // screen, so this check holds at whatever moment the test runs.
    EXPECT_EQ(text("backupLastTime"), backupTimeText(*run(service().getLastBackupTime())));
    EXPECT_EQ(text("backupUpToDate"), "Backup is up to date");
    EXPECT_EQ(text("backupCardDrive"), "Google Drive connected");
    EXPECT_FALSE(shown("backupCloudNotice")) << "no request to connect what is connected";
    EXPECT_TRUE(shown("backupLastHeading"));
    ASSERT_TRUE(shown("backupPulseMark"));
    EXPECT_TRUE(screen->statusPanel()->pulseMark()->isPulsing());
    // The mark is moving while it is read, so its scale at this instant is not known; what can be
    // checked is that it lies between 1.0 and 1.06.
    EXPECT_GE(screen->statusPanel()->pulseMark()->scale(), 1.0);
    EXPECT_LE(screen->statusPanel()->pulseMark()->scale(), 1.06);
}

// Runs the sign-in twice, first refused and then consented. The order matters: a refusal leaves
// the account unconnected, so the second round still finds the connect button, while a consent
// would leave a sign-in that the next open() starts from.
TEST_F(BackupScreenFlowTest, ConnectingShowsItsSheetAndEndsConnectedOrWithTheReason)
{
    struct Case {
        const char* what;
        bool consents;
        QString message;
    } cases[] = {
        {"refused in the browser", false, "Google Sign-In failed: Google Drive authorization was canceled or failed: access_denied"},
        {"consented", true, "Google Drive connected: owner@example.com"},
    };
    // A backup made before this device signed out: what the listing finds after the sign-in.
    signedInBefore();
    uploadNow();
    // Signing out ends the connection but leaves the uploaded file on the fake Drive, which is why
    // one row is expected once the consent has gone through.
    run(service().signOut());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgets the page launched in the round before, so the consent address read below belongs
        // to this round.
        fakeUrlLauncher().launched.clear();
        SnackBar::clearLast();
        open();
        clickNamed("googleConnectButton");
        const QUrl consent = consentPage();
        auto* sheet = dialog<QDialog>("googleConnectingSheet");
        ASSERT_TRUE(sheet);
        // Escape closes a QDialog by default. Here it must do nothing, because the sign-in is
        // still waiting for the browser and the sheet is what shows that.
        QTest::keyClick(sheet, Qt::Key_Escape);
        settle();
        EXPECT_TRUE(sheet->isVisible()) << "the sheet stays while the browser asks";
        auto* connectButton = screen->driveCard()->connectButton();
        EXPECT_EQ(connectButton->text(), "Connecting...");
        EXPECT_FALSE(connectButton->isEnabled());
        EXPECT_FALSE(screen->localCard()->exportButton()->isEnabled()) << "one operation at a time";
        EXPECT_FALSE(screen->localCard()->importButton()->isEnabled());

        // Plays the browser's part by calling the redirect address. The state value is taken from
        // the consent address and handed back unchanged, as OAuth uses it to tie the answer to the
        // request; with consent a code comes along, without it an error.
        if (c.consents)
            browse(redirect(consent, {{"code", google.authorize(consent)}, {"state", member(consent, "state")}}));
        else
            browse(redirect(consent, {{"error", "access_denied"}, {"state", member(consent, "state")}}));
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(dialog<QDialog>("googleConnectingSheet"), nullptr) << "the sheet closes when the sign-in ends";
        EXPECT_EQ(SnackBar::lastText(), c.message);
        EXPECT_EQ(SnackBar::lastKind(), c.consents ? SnackKind::success : SnackKind::error);
        EXPECT_EQ(connectedState(), c.consents ? "CONNECTED" : "NOT CONNECTED");
        // The account's name and e-mail are known here because a full sign-in was made; the
        // remembered sign-in of the test above shows "Google User" instead.
        if (c.consents) {
            EXPECT_EQ(text("googleAccountName"), "Ayesha Khan");
            EXPECT_EQ(text("googleAccountEmail"), "owner@example.com");
            EXPECT_EQ(screen->driveCard()->avatar()->params().name, "Ayesha Khan");
            EXPECT_EQ(section()->rowCount(), 1) << "the list is filled after connecting";
        } else {
            // After a refusal the button must return to its first words and be enabled, so that
            // the user can try again without leaving the screen.
            EXPECT_EQ(connectButton->text(), "Connect Google Drive");
            EXPECT_TRUE(connectButton->isEnabled());
        }
        screen.reset();
    }
}

// Follows one upload from the click to the new list, recording the progress texts as they pass and
// checking all along that other operations are held off.
TEST_F(BackupScreenFlowTest, BackupNowShowsEachStageThenTheCountAndTheNewList)
{
    signedInBefore();
    open();
    ASSERT_EQ(section()->rowCount(), 0);
    EXPECT_TRUE(section()->emptyText()->isVisibleTo(screen.get()));
    QStringList stages;
    bool othersOff = true;
    // Listening to the notifier's signal catches stages too short to be seen by polling. Qt calls
    // slots in the order they were connected, so a screen that connected while it was being opened
    // has already updated its label when this runs.
    QObject::connect(&backups(), &BackupNotifier::changed, screen.get(), [&] {
        if (!screen->backupProgressLabel()->isVisibleTo(screen.get()))
            return;
        // The signal may come more than once within a stage, so a text equal to the last one
        // recorded is not added again. A stage that came back later would be, and the comparison
        // below would show it.
        const QString t = screen->backupProgressLabel()->text();
        if (stages.isEmpty() || stages.last() != t)
            stages << t;
        // Once false this stays false, so a single moment with the export button or the disconnect
        // pill enabled during the upload fails the test at the end.
        othersOff = othersOff && !screen->localCard()->exportButton()->isEnabled() && !screen->driveCard()->disconnectPill()->isEnabled();
    });
    clickNamed("backupNowButton");
    // Read straight after the click, before waitIdle(), as the button carries these words only
    // while the upload runs.
    EXPECT_EQ(screen->backupNowButton()->text(), "Syncing with Google Drive...");
    EXPECT_FALSE(screen->backupNowButton()->isEnabled());
    ASSERT_TRUE(waitIdle());
    // Compared as a whole list, so a stage that is missing, added or out of order fails. The
    // closing text belongs to it: it is shown for a moment before the label is hidden.
    EXPECT_EQ(stages, (QStringList{"Starting backup...", "Generating local database snapshot...", "Connecting to Google Drive...",
                                   "Locating Talvoro folder...", "Uploading backup to Google Drive...", "Backup completed successfully!"}));
    EXPECT_TRUE(othersOff) << "nothing else starts while the upload runs";
    EXPECT_EQ(SnackBar::lastText(), "Backup completed! 3 records stored in Google Drive.");
    EXPECT_FALSE(screen->backupProgressLabel()->isVisibleTo(screen.get()));
    EXPECT_EQ(screen->backupNowButton()->text(), "Backup Now to Google Drive");
    EXPECT_TRUE(screen->backupNowButton()->isEnabled());
    EXPECT_EQ(section()->rowCount(), 1);
    EXPECT_FALSE(section()->emptyText()->isVisibleTo(screen.get()));
    EXPECT_EQ(text("backupLastTime"), backupTimeText(*run(service().getLastBackupTime())));
}

TEST_F(BackupScreenFlowTest, AFailedListingKeepsTheListAndSaysNothing)
{
    signedInBefore();
    uploadNow();
    open();
    ASSERT_EQ(section()->rowCount(), 1);
    // Set after open(), so that there is a good list of one row to keep when the next listing
    // fails.
    google.backupListingFails = true;
    SnackBar::clearLast();
    // The screen has two refresh buttons, one by the account and one by the list, and both must
    // treat a failure alike. The snack bar is cleared once before the loop, so a message from
    // either round would be seen.
    for (const char* refresh : {"googleAccountRefresh", "driveBackupsRefresh"}) {
        SCOPED_TRACE(refresh);
        clickNamed(refresh);
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(section()->rowCount(), 1);
        EXPECT_EQ(SnackBar::lastText(), QString());
        EXPECT_EQ(connectedState(), "CONNECTED") << "a failed listing never disconnects";
    }
}

// Sets up the two differences a restore has to tell apart: a customer that is gone here and must
// come back, and one edited here but not yet sent, which must keep its edit although the backup
// holds the older "Ali".
TEST_F(BackupScreenFlowTest, ARestoreAsksFirstKeepsWhatChangedHereAndReloadsTheStores)
{
    signedInBefore();
    uploadNow();
    // Since the backup: Khalid was lost on this PC, and Ali was edited here and not yet sent.
    db().run("DELETE FROM customers WHERE id = 'c-2'");
    // The same id as the customer in the backup, with a new name, a later time and the state
    // "pending_update", which marks the edit as not yet sent.
    addCustomer("c-1", kShopA, "Ali Raza", "2026-02-01T08:00:00.000000Z", "pending_update");
    // The rows were changed straight in the database, which the customer store does not see.
    // Loading it now gives it one customer, so the two expected at the end prove that the restore
    // made it load again.
    run(customersProvider().loadCustomers());
    ASSERT_EQ(customersProvider().state().listOrEmpty().size(), 1);
    open();
    ASSERT_EQ(section()->rowCount(), 1);
    // The fake Drive keeps the "Talvoro Backups" folder among its files, and which entry comes
    // first depends on the ids. With one upload there are two entries, so the one that is not the
    // folder is the backup.
    const QString file = google.files().first().name == "Talvoro Backups" ? google.files().last().name : google.files().first().name;

    // Turned down by its button, then by Escape: nothing is restored and nothing is said.
    for (bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "escape" : "cancel");
        SnackBar::clearLast();
        click(rowButton(0, "driveBackupRestore"));
        ASSERT_TRUE(waitUntil([&] { return dialog("restoreBackupDialog") != nullptr; }));
        // Escape does not pass through the Cancel button, so it is tried by itself: both ways out
        // must count as a no.
        if (byEscape) {
            QTest::keyClick(dialog("restoreBackupDialog"), Qt::Key_Escape);
            settle();
        } else {
            answer("restoreBackupDialog", false);
        }
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(customerNames(), QStringList{"Ali Raza"});
        EXPECT_EQ(SnackBar::lastText(), QString());
    }

    click(rowButton(0, "driveBackupRestore"));
    ASSERT_TRUE(waitUntil([&] { return dialog("restoreBackupDialog") != nullptr; }));
    EXPECT_EQ(dialogText("restoreBackupDialog"),
              "This will restore all records from \"" + file
                  + "\" into your local database. Existing records with matching IDs will be safely updated. Records changed on this PC "
                    "since the backup (newer or not yet sent) are kept as they are.");
    answer("restoreBackupDialog", true);
    // While it runs, nothing else may start; the delete buttons wait too.
    EXPECT_TRUE(backups().state().isBusy);
    // Checked between the yes and waitIdle(), while the restore is still running; after the wait
    // the buttons are free again and this would prove nothing.
    EXPECT_FALSE(rowButton(0, "driveBackupRestore")->isEnabled());
    EXPECT_FALSE(rowButton(0, "driveBackupDelete")->isEnabled());
    EXPECT_FALSE(screen->backupNowButton()->isEnabled());
    ASSERT_TRUE(waitIdle());
    // The one added is Khalid and the one kept is the edited customer. Nothing counts as updated,
    // since the backup's older version of that customer was not written.
    EXPECT_EQ(SnackBar::lastText(), "Restore complete! 1 records added, 0 updated. 1 newer or unsent records on this device were kept.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::success);
    EXPECT_EQ(customerNames(), (QStringList{"Ali Raza", "Khalid"})) << "the unsent edit stays";
    // The store loads by itself after the restore has ended, so its two customers are waited for
    // and not expected at once.
    ASSERT_TRUE(waitUntil([] { return customersProvider().state().listOrEmpty().size() == 2; })) << "the customers reload";
}

TEST_F(BackupScreenFlowTest, ADeleteAsksFirstThenListsAgainOrSaysWhyNot)
{
    signedInBefore();
    const DriveUploadResult first = uploadNow();
    // Two backups are needed to see that the right one goes. The list puts the newest first, so
    // row 0 is the second upload.
    const DriveUploadResult second = uploadNow();
    open();
    ASSERT_EQ(section()->rowCount(), 2);

    click(rowButton(0, "driveBackupDelete"));
    answer("deleteBackupDialog", false);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(section()->rowCount(), 2);
    // Both sides are checked after a no: the list still has its rows and the files are still on
    // Drive.
    EXPECT_TRUE(google.files().contains(first.fileId) && google.files().contains(second.fileId));

    click(rowButton(0, "driveBackupDelete"));
    // The question must name the file of the row that was pressed; the name is looked up by the id
    // of the second upload.
    EXPECT_EQ(dialogText("deleteBackupDialog"), "Are you sure you want to delete \"" + google.files()[second.fileId].name + "\" from your Google Drive?");
    answer("deleteBackupDialog", true);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(SnackBar::lastText(), "Backup deleted from Google Drive.");
    EXPECT_FALSE(google.files().contains(second.fileId)) << "the newest, first in the list";
    EXPECT_EQ(section()->rowCount(), 1);

    // Gone from Drive meanwhile (deleted on another PC): the refusal is said and nothing is claimed.
    google.files().remove(first.fileId);
    // The file was removed behind the screen's back and no listing has run since, so row 0 still
    // shows the first backup and its button can be pressed.
    click(rowButton(0, "driveBackupDelete"));
    answer("deleteBackupDialog", true);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(SnackBar::lastText(), "Failed to delete backup: The backup could not be deleted from Google Drive.");
    EXPECT_EQ(SnackBar::lastKind(), SnackKind::error);
}

// Exports one good file, derives the bad ones from it or beside it, and tries them before the good
// one. The database is compared after each attempt, so a write by a refused file cannot hide
// behind a later success.
TEST_F(BackupScreenFlowTest, BackupFilesWorkWithoutGoogleAndDamagedOrForeignOnesChangeNothing)
{
    open();
    ASSERT_EQ(connectedState(), "NOT CONNECTED");
    const QString good = pathFor("shop.json");
    // The answers are set before the click, because the file selector is asked during the
    // operation that the click starts.
    fileSelector().nextAnswers = {good};
    clickNamed("localBackupExport");
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(SnackBar::lastText(), "Backup file ready: " + good);
    ASSERT_TRUE(QFile::exists(good));

    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray document = whole.readAll();
    // Half of the exported JSON can no longer be parsed, as it happens with a copy that was broken
    // off.
    writeFile(pathFor("cut.json"), document.left(document.size() / 2));
    // This one is well-formed and has a customer table, so it is the app's name that must get it
    // refused. If it were taken, "Zahid" would show up among the customers.
    writeFile(pathFor("other.json"), R"({"app": "Khata Plus", "backup_version": 2, "tables": {"customers": [{"id": "x-1", "name": "Zahid"}]}})");
    // Makes the database differ from the good file. Without this gap a restore would have nothing
    // to add, and a yes could not be told from a no.
    db().run("DELETE FROM customers WHERE id = 'c-2'");

    struct Case {
        const char* what;
        QStringList answers; // the file selector's; empty: cancelled
        QString message;     // the start of what is said; empty: nothing
    } cases[] = {
        {"cancelled", {}, {}},
        {"a damaged file", {pathFor("cut.json")}, "Local restore failed: The backup file is damaged or incomplete"},
        {"another app's file", {pathFor("other.json")}, "Local restore failed: This file is not a Talvoro backup."},
        {"a file that is gone", {pathFor("gone.json")}, "Local restore failed: Could not read file data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnackBar::clearLast();
        fileSelector().nextAnswers = c.answers;
        clickNamed("localBackupImport");
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(dialog("restoreFileDialog"), nullptr) << "a refused file is never offered";
        if (c.message.isEmpty())
            EXPECT_EQ(SnackBar::lastText(), QString());
        else
            EXPECT_TRUE(SnackBar::lastText().startsWith(c.message)) << SnackBar::lastText().toStdString();
        EXPECT_EQ(customerNames(), QStringList{"Ali"}) << "nothing written";
        // The queue of changes to be sent is checked as well as the customers, so a refused file
        // leaves no trace there either.
        EXPECT_EQ(count("SELECT COUNT(*) FROM _sync_queue"), 0);
    }

    // A sound file is shown and asked about; only the yes writes.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "agreed" : "declined");
        SnackBar::clearLast();
        fileSelector().nextAnswers = {good};
        clickNamed("localBackupImport");
        ASSERT_TRUE(waitUntil([&] { return dialog("restoreFileDialog") != nullptr; }));
        EXPECT_TRUE(dialogText("restoreFileDialog").contains("\"shop.json\"")) << dialogText("restoreFileDialog").toStdString();
        // The text is checked up to the saved time and not beyond it, as that moment differs with
        // each run.
        EXPECT_TRUE(dialogText("restoreFileDialog").contains("The file holds 3 records, saved at ")) << dialogText("restoreFileDialog").toStdString();
        answer("restoreFileDialog", yes);
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(customerNames(), yes ? (QStringList{"Ali", "Khalid"}) : QStringList{"Ali"});
        EXPECT_EQ(SnackBar::lastText(), yes ? QStringLiteral("Backup file restored! 1 records added, 0 updated. 1 newer or unsent records on this device were kept.")
                                            : QString());
    }
}

// Asks twice, declining and then agreeing, and checks that the no leaves the connection as it was.
TEST_F(BackupScreenFlowTest, DisconnectAsksThenShowsTheConnectPromptAgain)
{
    signedInBefore();
    uploadNow();
    open();
    ASSERT_EQ(section()->rowCount(), 1);
    clickNamed("googleDriveDisconnect");
    answer("disconnectDriveDialog", false);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(connectedState(), "CONNECTED");

    clickNamed("googleDriveDisconnect");
    EXPECT_EQ(dialogText("disconnectDriveDialog"), "Are you sure you want to disconnect ? Cloud backups will stop.")
        << "the renewal knows no e-mail of this account";
    answer("disconnectDriveDialog", true);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(SnackBar::lastText(), "Google Drive disconnected.");
    EXPECT_EQ(connectedState(), "NOT CONNECTED");
    EXPECT_FALSE(shown("backupNowBox"));
    EXPECT_FALSE(shown("driveBackupsSection"));
    EXPECT_TRUE(shown("googleConnectButton"));
    // The list must be emptied in the notifier too and not just hidden on the screen, or the
    // backups of the old account could reappear after the next sign-in.
    EXPECT_TRUE(backups().state().backups.isEmpty());
}

// The back arrow normally returns to the page before. When the app was opened right at this page
// there is none, and the arrow must still lead somewhere.
TEST_F(BackupScreenFlowTest, BackWithNothingToPopGoesToTheDashboard)
{
    routerProvider().go(QStringLiteral("/backup"));
    open();
    // Confirms the starting point: if a page could be popped, the arrow would take the ordinary
    // way and the test would not reach the case it is for.
    ASSERT_FALSE(routerProvider().canPop());
    clickNamed("appBarBack");
    EXPECT_EQ(routerProvider().location(), "/dashboard");
}

} // namespace
} // namespace tv
