/*
 * Checks the parts of a backup that need neither a database nor a network: the name of a backup
 * file, the order of the tables in a document, and the reading of a Drive file entry. The time is
 * handed in as a value in these tests, so the results do not hang on the clock.
 */
#include "features/backup/models/backup_format.h"
#include "features/backup/models/drive_backup_item.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

TEST(BackupFormat, FileNameTakesTheLocalTimeWithLeadingZeros)
{
    struct Case {
        // The second case ends in 59 seconds and still gives 2359: seconds are dropped, not
        // rounded up into the next day.
        QDateTime at;
        const char* name;
    } cases[] = {
        {QDateTime(QDate(2025, 3, 7), QTime(9, 5)), "talvoro_backup_20250307_0905.json"},
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "talvoro_backup_20261231_2359.json"},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), "talvoro_backup_20260101_0000.json"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backup_format::fileName(c.at), QLatin1String(c.name)) << c.name;
}

TEST(BackupFormat, DocumentCarriesTheThirtyEightTablesInOrder)
{
    const QStringList& t = backup_format::tables();
    // An assertion, because first() and last() below need a list that is not empty.
    ASSERT_EQ(t.size(), 38);
    EXPECT_EQ(t.first(), "businesses");
    // indexOf gives -1 for a missing name, and -1 + 1 is 0, the place of businesses, so a lost
    // table fails this check too.
    EXPECT_EQ(t.indexOf("staff_payments"), t.indexOf("voucher_audit_logs") + 1) << "the later books after the first ones";
    EXPECT_EQ(t.indexOf("partnership_audit_logs"), t.indexOf("partnership_agreements") + 1);
    EXPECT_EQ(t.last(), "salary_slips") << "kept outside the tables, by the slips' own store";
    EXPECT_EQ(t.indexOf("partners"), t.indexOf("partnerships") + 1);
    EXPECT_EQ(t.indexOf("bank_transactions"), t.indexOf("bank_accounts") + 1);
}

TEST(DriveBackupItem, ReadsDriveFilesAndShowsTheirSize)
{
    // Handed to fromJson as the time to fall back on: entries without createdTime and modifiedTime
    // expect it back. With both present, modifiedTime wins.
    const QDateTime now(QDate(2026, 2, 1), QTime(12, 0), Qt::UTC);
    struct Case {
        const char* label;
        QJsonObject file;
        qint64 size;
        const char* shown;
        QDateTime time;
        const char* name;
    } cases[] = {
        {"no size", {{"id", "a"}, {"name", "x.json"}}, 0, "0 B", now, "x.json"},
        {"bytes", {{"id", "a"}, {"size", "1023"}}, 1023, "1023 B", now, "backup.json"},
        {"kilobytes", {{"id", "a"}, {"size", "1536"}, {"createdTime", "2026-01-05T10:00:00.000Z"}}, 1536, "1.5 KB",
         QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC), "backup.json"},
        {"megabytes", {{"id", "a"}, {"size", "1048576"}, {"modifiedTime", "2026-01-06T10:00:00Z"}, {"createdTime", "2026-01-05T10:00:00Z"}},
         1048576, "1.0 MB", QDateTime(QDate(2026, 1, 6), QTime(10, 0), Qt::UTC), "backup.json"},
        {"the last byte before a megabyte", {{"id", "a"}, {"size", "1048575"}}, 1048575, "1024.0 KB", now, "backup.json"},
        {"a megabyte and a half", {{"id", "a"}, {"size", "1572864"}}, 1572864, "1.5 MB", now, "backup.json"},
        {"not a whole number", {{"id", "a"}, {"size", "12.5"}}, 0, "0 B", now, "backup.json"},
        {"negative", {{"id", "a"}, {"size", "-4"}}, 0, "0 B", now, "backup.json"},
    };
    for (const Case& c : cases) {
        const DriveBackupItem item = DriveBackupItem::fromJson(c.file, now);
        EXPECT_EQ(item.size, c.size) << c.label;
        // The unit is chosen before rounding: 1048575 is below 1048576, so it stays in KB, and
        // 1023.999 is shown as 1024.0.
        EXPECT_EQ(item.formattedSize(), QLatin1String(c.shown)) << c.label;
        EXPECT_EQ(item.time, c.time) << c.label;
        EXPECT_EQ(item.name, QLatin1String(c.name)) << c.label;
    }
}

} // namespace
} // namespace tv
