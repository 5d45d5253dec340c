#include "drive_fixture.h"

#include "core/platform/plugin_registry.h"
#include "core/services/preferences.h"
#include "features/backup/models/backup_error.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>

namespace tv {
namespace {

using test::kShopA;
using test::kShopB;

// The fixture's contents set the numbers used below: one business and two customers make 3 records
// in a backup, while a restore into another business writes 2.
class DriveBackupTest : public test::DriveTest {
protected:
    void SetUp() override
    {
        test::DriveTest::SetUp();
        // With a refresh token already stored, the uploads need no consent page and no browser.
        signedInBefore();
        addBusiness(kShopA, "Lahore Store");
        addCustomer("c-1", kShopA, "Ali");
        addCustomer("c-2", kShopA, "Khalid");
    }
    // Runs one upload to completion and returns its result. When a list is passed, it receives the
    // progress stages in order; without one the progress is ignored.
    DriveUploadResult upload(QStringList* stages = nullptr)
    {
        return test::run(service().uploadBackupToDrive([stages](const BackupProgress& p) {
            // Progress may be reported several times within one stage, so a stage is added only
            // when it differs from the last one kept. The list then shows the sequence of stages,
            // whatever the number of reports.
            if (stages && (stages->isEmpty() || stages->last() != p.stage))
                stages->append(p.stage);
        }));
    }
    QString folderId()
    {
        for (const auto& f : google.files())
            if (f.mimeType == "application/vnd.google-apps.folder" && f.name == "Talvoro Backups")
                return f.id;
        return {};
    }
};

TEST_F(DriveBackupTest, ABackupUploadedHereRestoresIntoASecondDevice)
{
    QStringList stages;
    const DriveUploadResult result = upload(&stages);
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.records, 3);
    // The name holds digits that change from run to run, so its shape is checked: eight digits, an
    // underscore and four digits.
    EXPECT_TRUE(QRegularExpression("^talvoro_backup_\\d{8}_\\d{4}\\.json$").match(result.fileName).hasMatch()) << qPrintable(result.fileName);
    EXPECT_EQ(stages, (QStringList{"Generating local database snapshot...", "Connecting to Google Drive...", "Locating Talvoro folder...",
                                   "Uploading backup to Google Drive...", "Backup completed successfully!"}));
    const auto& file = google.files()[result.fileId];
    EXPECT_EQ(file.name, result.fileName);
    EXPECT_EQ(file.mimeType, "application/json");
    EXPECT_EQ(file.description, "Talvoro Full Backup (3 records)");
    // Exactly one parent is expected, so a file that also sat in another place would fail here.
    EXPECT_EQ(file.parents, QStringList{folderId()});
    EXPECT_TRUE(test::run(service().getLastBackupTime()).has_value());
    // The upload content travels by PUT to the address handed out when the upload was opened. The
    // account's token must not go along with it.
    for (const auto& r : google.requests()) {
        if (r.method == "PUT") {
            EXPECT_FALSE(r.headers.contains("authorization")) << "the upload address carries its own grant";
        }
    }

    // A second backup finds the folder instead of making another.
    upload();
    int folders = 0;
    // A comparison adds 0 or 1, so the sum is the number of folders after two uploads.
    for (const auto& f : google.files())
        folders += f.mimeType == "application/vnd.google-apps.folder";
    EXPECT_EQ(folders, 1);

    // The second device: its own data folder, database and business.
    QTemporaryDir otherHome;
    {
        // The second context lives in its own block and is destroyed before otherHome, so its
        // database is closed before the folder under it is removed.
        AppContext second(otherHome.path());
        useBusiness(kShopB);
        auto& there = second.service<GoogleDriveBackupService>();
        pointAtStandIn(there);
        const QList<DriveBackupItem> items = test::run(there.listDriveBackups());
        // The ASSERT guards the indexing that follows; two uploads have been made by now.
        ASSERT_EQ(items.size(), 2);
        EXPECT_GE(items[0].time, items[1].time) << "newest first";
        const RestoreOutcome out = test::run(there.restoreBackupFromDrive(result.fileId));
        // The backup holds 3 records but 2 are written: the customers arrive, the business record
        // does not, as the last query of this block confirms.
        EXPECT_EQ(out.written(), 2);
        SqliteConnection& c = second.service<OfflineDatabase>().connection();
        // The customers were saved under kShopA and are found under kShopB, so a restore files
        // them under the business in use on the receiving device.
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM customers WHERE business_id = ?", {kShopB}).toInt(), 2);
        // Restored rows must also be queued as inserts, or they would stay on this device and not
        // reach the server.
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM _sync_queue WHERE table_name = 'customers' AND operation = 'insert'").toInt(), 2);
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM businesses WHERE id = ?", {kShopA}).toInt(), 0);
    }
    // The second context had become the current one. The first is made current again before its
    // database is counted.
    context().makeCurrent();
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE business_id = ?", {kShopA}), 2) << "the first device is untouched";
    // Making a backup reads the data and queues nothing for sync.
    EXPECT_EQ(count("SELECT COUNT(*) FROM _sync_queue"), 0);
}

// An upload normally opens a session and sends the content to the address it gets back. If that
// address is absent or lies on another host, the same backup has to go out in a single multipart
// request instead.
TEST_F(DriveBackupTest, UploadFallsBackToOneMultipartRequest)
{
    struct Case {
        const char* label;
        bool omitLocation;
        QByteArray location;
    } cases[] = {
        {"no upload address", true, {}},
        {"an upload address off the Drive service", false, "http://drive.example.invalid/upload/session/1"},
    };
    for (const Case& c : cases) {
        google.resumableOmitsLocation = c.omitLocation;
        google.resumableLocationOverride = c.location;
        // The request log grows over the whole test, so the position is noted here and the loop
        // below looks at this case's requests alone.
        const int before = int(google.requests().size());
        const DriveUploadResult result = upload();
        ASSERT_TRUE(google.files().contains(result.fileId)) << c.label;
        const auto& file = google.files()[result.fileId];
        EXPECT_EQ(file.description, "Talvoro Full Backup (3 records)") << c.label;
        EXPECT_EQ(file.parents, QStringList{folderId()}) << c.label;
        // Parsing the stored content back shows that the JSON part came out of the multipart body
        // whole, with its count of 3.
        EXPECT_EQ(QJsonDocument::fromJson(file.content).object().value("total_records").toInt(), 3) << c.label;
        bool multipart = false;
        for (qsizetype i = before; i < google.requests().size(); ++i) {
            const auto& r = google.requests()[i];
            // A PUT would mean the backup was sent to a session address in spite of the case.
            EXPECT_NE(r.method, "PUT") << c.label;
            // One match is enough; the flag stays true whatever requests come after it.
            multipart |= r.query.queryItemValue("uploadType") == "multipart";
        }
        EXPECT_TRUE(multipart) << c.label;
    }
}

// Losing the folder must not cost the user the backup. The file is then stored without a parent,
// and the listing has to find it without relying on the folder.
TEST_F(DriveBackupTest, WithoutItsFolderABackupIsStillUploadedAndListed)
{
    google.foldersFail = true;
    const DriveUploadResult result = upload();
    EXPECT_TRUE(google.files()[result.fileId].parents.isEmpty());
    const auto items = test::run(service().listDriveBackups());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].id, result.fileId);
}

// Deleting reports a missing file by returning false, while restoring one throws, because there is
// nothing to hand back.
TEST_F(DriveBackupTest, DeleteAndDownloadOfFilesThatAreGone)
{
    const DriveUploadResult result = upload();
    EXPECT_TRUE(test::run(service().deleteDriveBackup(result.fileId)));
    EXPECT_FALSE(test::run(service().deleteDriveBackup(result.fileId))) << "already gone";
    EXPECT_FALSE(test::run(service().deleteDriveBackup("../../drive/v3/files"))) << "an id names one file, never another path";
    try {
        test::run(service().restoreBackupFromDrive(result.fileId));
        ADD_FAILURE() << "restored a deleted file";
    } catch (const BackupError& e) {
        // The fixed start of the message with its 404 is compared; what follows the colon depends
        // on the server's answer.
        EXPECT_TRUE(e.text().startsWith("Failed to download backup (404): ")) << e.what();
    }
}

// Takes a backup out to a chosen file and into another business, then covers the two ways an
// import can end without data: no choice, and a choice that can't be read.
TEST_F(DriveBackupTest, LocalFileExportAndImport)
{
    auto* picker = PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector);
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    const QString path = QDir(chosen.path()).filePath("shop.json");
    // The fake picker gives this as the dialog's answer, for saving here and for opening further
    // down.
    picker->nextAnswers = {path};
    const auto written = test::run(service().exportLocalBackupFile());
    ASSERT_EQ(written, path);
    ASSERT_TRUE(QFile::exists(path));
    auto* share = PluginRegistry::instance().get<test::FakeShare>(plugin_names::share);
    ASSERT_EQ(share->sharedFiles.size(), 1);
    EXPECT_EQ(share->sharedFiles[0], QStringList{path});
    EXPECT_EQ(share->sharedFileTexts.value(0), "Talvoro Backup");
    EXPECT_EQ(share->sharedSubjects.value(0), "Talvoro Backup File");

    // Emptying the table first makes the later count prove that the rows came from the file.
    db().run("DELETE FROM customers");
    useBusiness(kShopB);
    picker->nextAnswers = {path};
    const auto restored = test::run(service().importLocalBackupFile());
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->written(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers WHERE business_id = ?", {kShopB}), 2);
    // The path stays valid as text but its file is gone, which sets up the unreadable case at the
    // end.
    QFile::remove(path);

    picker->nextAnswers = {};
    EXPECT_FALSE(test::run(service().importLocalBackupFile()).has_value()) << "no file picked";
    picker->nextAnswers = {path};
    try {
        test::run(service().importLocalBackupFile());
        ADD_FAILURE() << "imported a missing file";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.text(), "Could not read file data.");
    }
}

// Covers where an export may leave data: only at the chosen path, with narrow permissions, and
// with no remains after a cancel or a failed write.
TEST_F(DriveBackupTest, AnExportIsWrittenOwnerOnlyWhereTheUserChoseOrNotAtAll)
{
    auto* picker = PluginRegistry::instance().get<test::FakeFileSelector>(plugin_names::fileSelector);
    QTemporaryDir chosen;
    ASSERT_TRUE(chosen.isValid());
    const QDir folder(chosen.path());
    // Files of this pattern may already lie in the shared temporary folder, so the list is
    // compared before and after instead of being expected empty.
    const QStringList tempBefore = QDir::temp().entryList({"talvoro_backup_*"}, QDir::Files);

    struct Case {
        const char* what;
        QString answer; // the save dialog's answer; empty: cancelled
        bool writes;
    } cases[] = {
        {"a new file", folder.filePath("new.json"), true},
        {"over a file anyone could read", folder.filePath("old.json"), true},
        {"cancelled", QString(), false},
        {"into a folder that is gone", folder.filePath("gone/shop.json"), false},
    };
    QFile old(folder.filePath("old.json"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("stale");
    old.close();
    // The old file starts out readable by group and others, so the export is seen to tighten
    // permissions and not just inherit them.
    ASSERT_TRUE(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picker->nextAnswers = c.answer.isEmpty() ? QStringList{} : QStringList{c.answer};
        std::optional<QString> written;
        bool failed = false;
        try {
            written = test::run(service().exportLocalBackupFile());
        } catch (const BackupError& e) {
            failed = true;
            EXPECT_EQ(e.text(), "Could not write the backup file.");
        }
        if (!c.writes) {
            EXPECT_FALSE(written.has_value());
            // A cancel has an empty answer and must not throw; the missing folder has a path and
            // must.
            EXPECT_EQ(failed, !c.answer.isEmpty()) << "a failed write is reported, a cancel is not";
            continue;
        }
        ASSERT_EQ(written, c.answer);
        QFile file(c.answer);
        // Qt also reports the current user's own rights, which are masked out here. For example
        // 0x6600 becomes 0x6000, the two owner bits, while a leftover group-read bit would give
        // 0x6040 and fail.
        EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner) << "readable and writable by its owner only";
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Finding the shop's name shows that the new content replaced the word "stale".
        EXPECT_TRUE(file.readAll().contains("\"Lahore Store\""));
    }
    // Hidden files are listed too, so a partial file with a leading dot would be noticed. The
    // names come back sorted, hence the fixed order.
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), (QStringList{"new.json", "old.json"}))
        << "nothing half written is left beside the backups";
    EXPECT_EQ(QDir::temp().entryList({"talvoro_backup_*"}, QDir::Files), tempBefore) << "nothing lands in the temporary folder";
}

} // namespace
} // namespace tv
