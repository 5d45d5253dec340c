// The preference file is rewritten only when what it holds changes, and what was written reads
// back the same after a reopen.
#include "core/services/preferences.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace tv {
namespace {

TEST(PreferencesTest, WritesTheFileOnlyForAChange)
{
    struct Case {
        const char* name;
        std::function<bool(Preferences&)> write;
        int fileWrites;
    };
    // The file holds these when each case starts.
    const auto seed = [](Preferences& p) {
        return p.setValue("role", "owner") && p.setValue("is_sub_device", false) && p.setValue("perm", 4) && p.setValue("offline/last_check", "2026-12-01");
    };
    const Case cases[] = {
        {"the same text", [](Preferences& p) { return p.setValue("role", "owner"); }, 0},
        {"the same flag", [](Preferences& p) { return p.setValue("is_sub_device", false); }, 0},
        {"the same number", [](Preferences& p) { return p.setValue("perm", 4); }, 0},
        {"the flag's text", [](Preferences& p) { return p.setValue("is_sub_device", "false"); }, 0},
        {"another text", [](Preferences& p) { return p.setValue("role", "cashier"); }, 1},
        {"another flag", [](Preferences& p) { return p.setValue("is_sub_device", true); }, 1},
        {"a new key", [](Preferences& p) { return p.setValue("label", "Counter 2"); }, 1},
        {"an empty text over a number", [](Preferences& p) { return p.setValue("perm", ""); }, 1},
        {"a list", [](Preferences& p) { return p.setValue("role", QStringList{"owner"}); }, 1},
        {"a removed key", [](Preferences& p) { return p.remove("role"); }, 1},
        {"a key not there removed", [](Preferences& p) { return p.remove("label"); }, 0},
        {"a group removed", [](Preferences& p) { return p.remove("offline"); }, 1},
        {"an action's values, all held", [](Preferences& p) { return p.setValues({{"role", "owner"}, {"perm", 4}}, {"label"}); }, 0},
        {"an action's values, some new",
         [](Preferences& p) { return p.setValues({{"role", "cashier"}, {"perm", 2}, {"label", "Counter 2"}}, {"is_sub_device"}); }, 1},
        {"an action's removal only", [](Preferences& p) { return p.setValues({{"role", "owner"}}, {"perm", "is_sub_device"}); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("preferences.ini");
        QVariantMap written;
        for (bool reopened : {false, true}) {
            SCOPED_TRACE(reopened ? "after a reopen" : "in the session that wrote them");
            QFile::remove(path);
            {
                Preferences first(path);
                ASSERT_TRUE(seed(first));
            }
            Preferences p(path);
            if (!reopened) {
                ASSERT_TRUE(seed(p));
            }
            const int before = p.fileWrites();
            EXPECT_TRUE(c.write(p));
            EXPECT_EQ(p.fileWrites() - before, c.fileWrites);
            QVariantMap now;
            for (const QString& key : p.keys())
                now.insert(key, p.value(key).toString());
            // What a later start reads is what this one holds.
            Preferences again(path);
            QVariantMap read;
            for (const QString& key : again.keys())
                read.insert(key, again.value(key).toString());
            EXPECT_EQ(read, now);
            if (reopened) {
                EXPECT_EQ(read, written) << "the same whether the value was written in this session or read from the file";
            }
            written = read;
        }
    }
}

// A value whose write failed is not taken as stored when it is set again.
TEST(PreferencesTest, AFailedWriteIsNotTakenAsStored)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/preferences.ini";
    Preferences p(path);
    ASSERT_TRUE(p.setValue("role", "owner"));
    // A plain file where the folder was: nothing can be written there, even by root.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(p.setValue("role", "cashier"));
    EXPECT_FALSE(p.setValue("role", "cashier")) << "not written, so not reported as stored";
    EXPECT_FALSE(p.remove("role")) << "nor is its removal";
}

// A write that fails once does not make every later one fail: once the file can be written
// again, what is held here reaches it, removals included.
TEST(PreferencesTest, WritesAgainOnceTheFileCanBeWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.ini");
    {
        Preferences p(path);
        ASSERT_TRUE(p.setValue("role", "owner"));
        ASSERT_TRUE(p.setValue("stale", "x"));
        // A folder where the file was: it cannot be replaced, even by root.
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path));
        EXPECT_FALSE(p.setValue("role", "cashier"));
        EXPECT_FALSE(p.remove("stale"));
        ASSERT_TRUE(QDir(path).removeRecursively());
        EXPECT_TRUE(p.setValue("level", 5)) << "the file is writable again";
        EXPECT_TRUE(p.setValue("level", 5)) << "and held values count as stored again";
    }
    Preferences reopened(path);
    EXPECT_EQ(reopened.getString("role"), "cashier");
    EXPECT_EQ(reopened.getInt("level"), 5);
    EXPECT_FALSE(reopened.contains("stale"));
}

} // namespace
} // namespace tv
