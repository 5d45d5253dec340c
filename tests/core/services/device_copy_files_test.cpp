// The device's copy files: reads that see every write asked before them, files replaced whole and
// kept to this user, a failed write that leaves the earlier file whole, and the move of an older
// build's copies out of the preference file in one preference write.
#include "core/services/device_copy_files.h"
#include "core/services/preferences.h"
#include "core/utils/notice_log.h"
#include "support/test_app.h"
#include "support/unwritable_folder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace tv {
namespace {

// Runs DeviceCopyFiles on a real folder below the test's home, with a fresh instance for each
// test. The write() helper only asks for a write, while read() goes through afterWrites and so
// comes after the writes asked before it. Tests that change the folder's permissions call
// waitForWrites() to settle what must happen before or during the change. The prefix here marks
// the service's notices, so that a test can count its own lines in the log.
const QString kNotice = QStringLiteral("CopyTest save error: ");

class DeviceCopyFilesTest : public test::AppTest {
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        m_folder = home() + QStringLiteral("/copies");
        QDir().mkpath(m_folder);
        m_files = std::make_unique<DeviceCopyFiles>(m_folder, kNotice);
    }
    void TearDown() override
    {
        // Released before the base tear-down, in the reverse order of SetUp, so the service ends
        // while what the base class set up is still there.
        m_files.reset();
        test::AppTest::TearDown();
    }

    DeviceCopyFiles::Read read(const QString& key)
    {
        // The lambda holds a bare pointer to the service, which is fine only because test::run
        // waits for the result here, before m_files can be reset.
        return test::run(m_files->afterWrites([files = m_files.get(), key] { return files->readFile(key); }));
    }
    void write(const QString& key, const QByteArray& bytes)
    {
        // The bytes are captured by value, because the callback may run after this method has
        // returned.
        m_files->write(key, [bytes] { return bytes; });
    }

    QString m_folder;
    std::unique_ptr<DeviceCopyFiles> m_files;
};

TEST_F(DeviceCopyFilesTest, AReadSeesEveryWriteAskedBeforeItAndEachKeyHasAFileOfItsOwn)
{
    EXPECT_EQ(read("plans_1").status, DeviceCopyFiles::Read::Status::missing);
    write("plans_1", "[1]");
    write("plans_1", "[1,2]");
    // Taken as a path, this key would climb out of its own subfolder, so it shows that keys are
    // not used as file names unchanged.
    write("a/../b c", "odd");
    write("a_b", "plain");
    EXPECT_EQ(read("plans_1").bytes, "[1,2]");
    EXPECT_EQ(read("a/../b c").bytes, "odd");
    EXPECT_EQ(read("a_b").bytes, "plain");
    // Four writes but three keys: the second write of plans_1 replaced its file.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files).size(), 3) << "no key's file outside the folder or shared";
    EXPECT_EQ(QFileInfo(m_files->filePath("plans_1")).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0) << "kept to this user";

    m_files->remove("plans_1");
    EXPECT_EQ(read("plans_1").status, DeviceCopyFiles::Read::Status::missing);
}

TEST_F(DeviceCopyFilesTest, AFailedWriteIsLoggedAndLeavesTheEarlierFileWhole)
{
    write("plans_1", "[\"earlier\"]");
    // The earlier file must be on disk before the folder is locked, or both writes would fail.
    m_files->waitForWrites();
    notice_log::clear();
    {
        const test::UnwritableFolder locked(m_folder);
        if (!locked.holds())
            GTEST_SKIP() << "this process may write into any folder";
        write("plans_1", "[\"later\"]");
        // Waits while the folder is still locked; once the block ends, a write still pending could
        // succeed.
        m_files->waitForWrites();
    }
    EXPECT_EQ(read("plans_1").bytes, "[\"earlier\"]");
    const QStringList lines = notice_log::withPrefix(kNotice);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("could not be written")) << lines.first().toStdString();
    // Hidden files are counted too, so a leftover temporary file with a leading dot would show.
    EXPECT_EQ(QDir(m_folder).entryList(QDir::Files | QDir::Hidden).size(), 1) << "nothing half-written left beside it";

    write("plans_1", "[\"again\"]");
    EXPECT_EQ(read("plans_1").bytes, "[\"again\"]") << "the next write lands";
}

TEST_F(DeviceCopyFilesTest, AnOlderBuildsPreferenceCopiesMoveToTheirFilesInOnePreferenceWrite)
{
    Preferences& prefs = context().preferences();
    // One key for each case: copy_a exists only here, copy_b is empty, copy_c also gets a newer
    // file, and "other" is not on the list to move.
    prefs.setValues({{"copy_a", "[\"a\"]"}, {"copy_b", ""}, {"copy_c", "[\"stale\"]"}, {"other", "kept"}});
    write("copy_c", "[\"newer\"]");
    // Taken after the set-up above, so that only the writes of the move are counted.
    const int before = prefs.fileWrites();
    test::run(m_files->moveFromPreferences(context(), {"copy_a", "copy_b", "copy_c", "copy_none"}));
    // Three keys leave the preferences, yet the count rises by one, so they are removed together.
    EXPECT_EQ(prefs.fileWrites(), before + 1);
    for (const char* key : {"copy_a", "copy_b", "copy_c"})
        EXPECT_FALSE(prefs.contains(key)) << key;
    EXPECT_EQ(prefs.getString("other"), "kept");
    EXPECT_EQ(read("copy_a").bytes, "[\"a\"]");
    EXPECT_TRUE(read("copy_b").found()) << "an empty copy moves as it is";
    EXPECT_EQ(read("copy_c").bytes, "[\"newer\"]") << "a file is newer than what the preferences still hold";
    EXPECT_FALSE(read("copy_none").found());

    // The key is already gone, so this call must not touch the preference file: the count stays at
    // before + 1.
    test::run(m_files->moveFromPreferences(context(), {"copy_a"}));
    EXPECT_EQ(prefs.fileWrites(), before + 1) << "nothing left to move";
}

TEST_F(DeviceCopyFilesTest, ACopyThatCouldNotBeMovedStaysInThePreferences)
{
    Preferences& prefs = context().preferences();
    prefs.setValue("copy_a", "[\"a\"]");
    notice_log::clear();
    {
        const test::UnwritableFolder locked(m_folder);
        if (!locked.holds())
            GTEST_SKIP() << "this process may write into any folder";
        // The move has to finish inside the block, while its file cannot be written.
        test::run(m_files->moveFromPreferences(context(), {"copy_a"}));
    }
    // The preference may go only once its file is written; otherwise a failed move would lose the
    // sole copy.
    EXPECT_EQ(prefs.getString("copy_a"), "[\"a\"]");
    EXPECT_FALSE(read("copy_a").found());
    EXPECT_EQ(notice_log::withPrefix(kNotice).size(), 1);
}

} // namespace
} // namespace tv
