/*
 * Drives the backup notifier as the screen would and reads the outcome from its state: busy flag,
 * messages, progress stages and list of backups. Drive operations run against the fixture's
 * sign-in and consent page, while file export and import take their paths from a fake file picker.
 * Operations are awaited with test::run, except for the sign-in that has to stay open while a
 * second operation is tried. The import tests also count database rows, since a refusal must leave
 * the data as it was.
 */
#include "drive_fixture.h"

#include "core/platform/plugin_registry.h"
#include "features/backup/state/backup_notifier.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

namespace tv {
namespace {

class BackupNotifierTest : public test::DriveTest {
protected:
    BackupNotifier& notifier() { return backupProvider(); }
};

// Outside the test's anonymous namespace: g++ warns about coroutine frames of internal types.
} // namespace
namespace backup_notifier_test {
// The notifier's answer goes into a shared optional: empty means still running, which a plain bool
// could not tell from a finished false. The pointer is taken by value, so the coroutine keeps the
// result alive by itself.
QCoro::Task<> connectInto(BackupNotifier& n, std::shared_ptr<std::optional<bool>> result)
{
    *result = co_await n.connectDrive();
}
// Answers the question with `answer` and keeps what it was shown.
QCoro::Task<bool> answerWith(bool answer, std::shared_ptr<QList<BackupSummary>> asked, BackupSummary summary)
{
    // The list is shared with the test, which counts its entries afterwards to learn whether the
    // question was put at all.
    asked->append(std::move(summary));
    co_return answer;
}
} // namespace backup_notifier_test
namespace {

TEST_F(BackupNotifierTest, ABackupFillsTheStateAndAFailureKeepsItsText)
{
    // Run before signedInBefore(), so there is no account yet and the backup has to be refused
    // with a text, not left busy.
    EXPECT_FALSE(test::run(notifier().backupToDrive()));
    EXPECT_EQ(notifier().state().errorMessage, "Please connect your Google Drive account first.");
    EXPECT_FALSE(notifier().state().isBusy);

    signedInBefore();
    addCustomer("c-1", test::kShopA, "Ali");
    QStringList stages;
    QObject::connect(&notifier(), &Notifier::changed, [&] {
        const QString stage = notifier().state().progress.stage;
        // The changed signal can come several times within one stage, so a stage is noted only
        // when it differs from the last one noted.
        if (!stage.isEmpty() && (stages.isEmpty() || stages.last() != stage))
            stages << stage;
    });
    ASSERT_TRUE(test::run(notifier().backupToDrive()));
    const BackupState& s = notifier().state();
    EXPECT_FALSE(s.errorMessage.has_value()) << "a new operation clears the old error";
    EXPECT_EQ(s.message, "Backup completed! 1 records stored in Google Drive.");
    EXPECT_EQ(s.backups.size(), 1);
    EXPECT_TRUE(s.lastBackupTime.has_value());
    EXPECT_TRUE(s.account.has_value());
    EXPECT_EQ(stages.first(), "Generating local database snapshot...");
    EXPECT_EQ(stages.last(), "Backup completed successfully!");

    ASSERT_TRUE(test::run(notifier().deleteBackup(s.backups.first().id)));
    EXPECT_TRUE(notifier().state().backups.isEmpty());
}

TEST_F(BackupNotifierTest, OneOperationAtATime)
{
    auto connected = std::make_shared<std::optional<bool>>();
    // Started detached because the sign-in cannot end before the browser answers; awaiting it here
    // would stop the test from trying a second operation.
    startDetached(backup_notifier_test::connectInto(notifier(), connected));
    const QUrl consent = consentPage();
    EXPECT_TRUE(notifier().state().isBusy);
    EXPECT_FALSE(test::run(notifier().refreshBackups())) << "refused while the sign-in waits";
    // The refusal sets no error text, so the state shown for the running sign-in is not disturbed.
    EXPECT_FALSE(notifier().state().errorMessage.has_value());

    // The redirect carries back the state value taken from the consent address, which ties the
    // answer to this sign-in.
    test::browse(redirect(consent, {{"error", "access_denied"}, {"state", member(consent, "state")}}));
    // The detached coroutine finishes in its own time, so its result is awaited before it is read.
    // The double star below goes through the pointer and then the optional.
    ASSERT_TRUE(test::waitUntil([&] { return connected->has_value(); }));
    EXPECT_FALSE(**connected);
    EXPECT_EQ(notifier().state().errorMessage, "Google Drive authorization was canceled or failed: access_denied");
    EXPECT_FALSE(notifier().state().isBusy);
}

// A picked file is checked whole before the user is asked, and written only on a yes.
TEST_F(BackupNotifierTest, AnImportIsCheckedBeforeItAsksAndWritesOnlyOnAYes)
{
    addCustomer("c-1", test::kShopA, "Ali");
    auto* picker = PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString good = QDir(folder.path()).filePath("shop.json");
    picker->nextAnswers = {good};
    ASSERT_TRUE(test::run(notifier().exportToFile()));
    // The customer now exists only in the exported file, so a count of 1 later means the import
    // wrote it and 0 means it did not.
    db().run("DELETE FROM customers");
    const QString damaged = QDir(folder.path()).filePath("cut.json");
    QFile cut(damaged);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile whole(good);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The first 200 bytes end in the middle of the document, which leaves JSON that cannot be
    // parsed.
    cut.write(whole.readAll().left(200));
    // Closing flushes the bytes to disk before the import opens the same path.
    cut.close();
    const QString foreign = QDir(folder.path()).filePath("other.json");
    QFile other(foreign);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(R"({"app": "Khata Plus", "backup_version": 2, "tables": {"customers": [{"id": "x-1", "name": "Zahid"}]}})");
    other.close();

    struct Case {
        const char* what;
        QString file;
        // The two bad files have a yes ready, so only a refusal before the question can keep them
        // from being written.
        bool answer;
        bool asked;
        bool written;
        QString error; // the start of the refusal; empty: none
    } cases[] = {
        {"a damaged file", damaged, true, false, false, "The backup file is damaged or incomplete"},
        {"another app's file", foreign, true, false, false, "This file is not a Talvoro backup."},
        {"declined", good, false, true, false, {}},
        {"agreed", good, true, true, true, {}},
    };
    // The order of the cases matters: the agreed import comes last because it leaves a customer
    // behind, while the others expect none, and the message checked after the loop is its message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto asked = std::make_shared<QList<BackupSummary>>();
        picker->nextAnswers = {c.file};
        const bool done = test::run(notifier().importFromFile(std::bind_front(&backup_notifier_test::answerWith, c.answer, asked)));
        EXPECT_EQ(done, c.written);
        EXPECT_EQ(asked->size(), c.asked ? 1 : 0);
        if (c.asked && !asked->isEmpty()) {
            EXPECT_EQ(asked->first().fileName, "shop.json");
            EXPECT_EQ(asked->first().records, 1);
            EXPECT_TRUE(asked->first().createdAt.has_value());
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), c.written ? 1 : 0);
        if (c.error.isEmpty())
            EXPECT_FALSE(notifier().state().errorMessage.has_value());
        else
            EXPECT_TRUE(notifier().state().errorMessage.value_or(QString()).startsWith(c.error)) << notifier().state().errorMessage->toStdString();
    }
    EXPECT_EQ(notifier().state().message, "Backup file restored! 1 records added, 0 updated.");
}

TEST_F(BackupNotifierTest, ImportWithoutAFileIsNoError)
{
    // An empty answer list stands for a picker closed without a choice: the import returns false,
    // but reports neither an error nor a restore.
    PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector)->nextAnswers = {};
    EXPECT_FALSE(test::run(notifier().importFromFile()));
    EXPECT_FALSE(notifier().state().errorMessage.has_value());
    EXPECT_FALSE(notifier().state().lastRestore.has_value());
}

} // namespace
} // namespace tv
