// The backup screen as the user sees it: connected and not, in a phone-wide and a desktop window,
// in English and in Urdu (right to left), each picture checked for what it must show.
#include "backup_screen_fixture.h"

#include "l10n/locale_notifier.h"
#include "ui/features/chosen_language.h"

#include <QtWidgets/QToolButton>

namespace tv {
namespace {

using namespace test;

class BackupScreenPicturesTest : public BackupScreenTest {
protected:
    void TearDown() override
    {
        chooseLanguage(QStringLiteral("en"));
        BackupScreenTest::TearDown();
    }
    static QWidget* settled(QWidget& w)
    {
        EXPECT_TRUE(waitIdle());
        settle();
        (void)w;
        return nullptr;
    }
    static constexpr Look kUrdu[] = {{"urdu_phone", false, true, 400, 800}, {"urdu_desktop", false, true, 1366, 768}};
};

TEST_F(BackupScreenPicturesTest, NotConnectedInEveryWindowAndInUrdu)
{
    renderLooks(QStringLiteral("backup_not_connected"), [] { return new BackupScreen; }, settled, kWindowLooks);
    chooseLanguage(QStringLiteral("ur"));
    renderLooks(QStringLiteral("backup_not_connected"), [] { return new BackupScreen; }, settled, kUrdu);
}

TEST_F(BackupScreenPicturesTest, ConnectedWithBackupsInEveryWindowAndInUrdu)
{
    signedInBefore();
    uploadNow();
    // A long name from another tool shares the list: it is cut, never pushing the buttons out.
    uploadNow();
    for (auto& f : google.files())
        if (f.name.startsWith("talvoro_backup_")) {
            f.name = "talvoro_backup_20260115_1000_copied_from_the_old_counter_pc_before_the_move.json";
            break;
        }
    renderLooks(QStringLiteral("backup_connected"), [] { return new BackupScreen; }, settled, kWindowLooks);
    chooseLanguage(QStringLiteral("ur"));
    renderLooks(QStringLiteral("backup_connected"), [] { return new BackupScreen; }, settled, kUrdu);
}

// The restore question over the screen, with the long name of a file in it.
TEST_F(BackupScreenPicturesTest, TheRestoreQuestionFitsInEveryWindowAndInUrdu)
{
    signedInBefore();
    uploadNow();
    google.files().last().name = "talvoro_backup_20260115_1000_copied_from_the_old_counter_pc_before_the_move.json";
    const auto asked = [](QWidget& w) -> QWidget* {
        EXPECT_TRUE(waitIdle());
        // A restore asked while the list is still being read (the last window's listing runs on
        // in the shared store) is not taken, as its button says: the button is pressed again,
        // while the list is idle, until the question is open.
        EXPECT_TRUE(waitUntil([&w] {
            if (w.findChild<QWidget*>("restoreBackupDialog"))
                return true;
            auto* restore = w.findChild<QToolButton*>("driveBackupRestore");
            if (restore && restore->isEnabled() && !backups().state().isBusy)
                restore->click();
            return false;
        })) << "the restore question never opened";
        settle();
        return nullptr;
    };
    renderLooks(QStringLiteral("backup_restore_question"), [] { return new BackupScreen; }, asked, kWindowLooks);
    chooseLanguage(QStringLiteral("ur"));
    renderLooks(QStringLiteral("backup_restore_question"), [] { return new BackupScreen; }, asked, kUrdu);
}

} // namespace
} // namespace tv
