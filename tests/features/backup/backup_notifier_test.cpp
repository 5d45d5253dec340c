#include "drive_fixture.h"

#include "core/platform/plugin_registry.h"
#include "features/backup/state/backup_notifier.h"

namespace tv {
namespace {

class BackupNotifierTest : public test::DriveTest {
protected:
    BackupNotifier& notifier() { return backupProvider(); }
};

// Outside the test's anonymous namespace: g++ warns about coroutine frames of internal types.
} // namespace
namespace backup_notifier_test {
QCoro::Task<> connectInto(BackupNotifier& n, std::shared_ptr<std::optional<bool>> result)
{
    *result = co_await n.connectDrive();
}
} // namespace backup_notifier_test
namespace {

TEST_F(BackupNotifierTest, ABackupFillsTheStateAndAFailureKeepsItsText)
{
    EXPECT_FALSE(test::run(notifier().backupToDrive()));
    EXPECT_EQ(notifier().state().errorMessage, "Please connect your Google Drive account first.");
    EXPECT_FALSE(notifier().state().isBusy);

    signedInBefore();
    addCustomer("c-1", test::kShopA, "Ali");
    QStringList stages;
    QObject::connect(&notifier(), &Notifier::changed, [&] {
        const QString stage = notifier().state().progress.stage;
        if (!stage.isEmpty() && (stages.isEmpty() || stages.last() != stage))
            stages << stage;
    });
    ASSERT_TRUE(test::run(notifier().backupToDrive()));
    const BackupState& s = notifier().state();
    EXPECT_FALSE(s.errorMessage.has_value()) << "a new operation clears the old error";
    EXPECT_EQ(s.message, "Backup completed successfully!");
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
    startDetached(backup_notifier_test::connectInto(notifier(), connected));
    const QUrl consent = consentPage();
    EXPECT_TRUE(notifier().state().isBusy);
    EXPECT_FALSE(test::run(notifier().refreshBackups())) << "refused while the sign-in waits";
    EXPECT_FALSE(notifier().state().errorMessage.has_value());

    test::browse(redirect(consent, {{"error", "access_denied"}, {"state", member(consent, "state")}}));
    ASSERT_TRUE(test::waitUntil([&] { return connected->has_value(); }));
    EXPECT_FALSE(**connected);
    EXPECT_EQ(notifier().state().errorMessage, "Google Drive authorization was canceled or failed: access_denied");
    EXPECT_FALSE(notifier().state().isBusy);
}

TEST_F(BackupNotifierTest, ImportWithoutAFileIsNoError)
{
    PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector)->nextAnswers = {};
    EXPECT_FALSE(test::run(notifier().importFromFile()));
    EXPECT_FALSE(notifier().state().errorMessage.has_value());
    EXPECT_FALSE(notifier().state().lastRestore.has_value());
}

} // namespace
} // namespace tv
