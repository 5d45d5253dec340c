// Without a keyring, secrets live in one owner-only file: it is rewritten only when a secret
// changes, and a later start reads what this one wrote.
#include "core/platform/desktop/desktop_secure_storage_plugin.h"

#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>

#include <functional>

namespace tv {
namespace {

// Runs each of the plugin's tasks to its end, so that a row of the table below can be one plain
// call answering whether it succeeded.
struct FileStore {
    explicit FileStore(const QString& home) : plugin(home) {}
    DesktopSecureStoragePlugin plugin;
    bool write(const QString& key, const QString& value) { return test::run(plugin.write(key, value)).ok(); }
    bool remove(const QString& key) { return test::run(plugin.remove(key)).ok(); }
    bool writeAll(SecureStoragePlugin::Entries entries) { return test::run(plugin.writeAll(std::move(entries))).ok(); }
    std::optional<QString> read(const QString& key) { return test::run(plugin.read(key)).value; }
};

TEST(DesktopSecureStoragePluginTest, TheFileIsRewrittenOnlyForAChange)
{
    qputenv("TALVORO_SECURE_STORE", "file");
    // Unset on each way out, a failed ASSERT included, so later tests don't inherit the file
    // store.
    const auto unset = qScopeGuard([] { qunsetenv("TALVORO_SECURE_STORE"); });
    struct Case {
        const char* name;
        std::function<bool(FileStore&)> change;
        // Counted on the reopened store alone, without the two writes that prepare the file.
        int fileWrites;
        // nullopt means the key is gone, which is not the same as a stored empty string.
        std::optional<QString> role; // read back after a reopen
    };
    // Each row starts from role "owner" and is_sub_device "false". A writeAll counts as one write
    // however many values differ: the last row changes two, holds one and expects 1.
    const Case cases[] = {
        {"the same value", [](FileStore& s) { return s.write("sub_device_role", "owner"); }, 0, "owner"},
        {"another value", [](FileStore& s) { return s.write("sub_device_role", "cashier"); }, 1, "cashier"},
        {"an empty value over one", [](FileStore& s) { return s.write("sub_device_role", ""); }, 1, ""},
        {"a new key", [](FileStore& s) { return s.write("sub_device_label", "Counter 2"); }, 1, "owner"},
        {"a removed key", [](FileStore& s) { return s.remove("sub_device_role"); }, 1, std::nullopt},
        {"a key not there removed", [](FileStore& s) { return s.remove("sub_device_label"); }, 0, "owner"},
        {"an action's values, all held", [](FileStore& s) { return s.writeAll({{"sub_device_role", "owner"}, {"is_sub_device", "false"}}); }, 0, "owner"},
        {"an action's values, some new",
         [](FileStore& s) { return s.writeAll({{"is_sub_device", "false"}, {"sub_device_role", "cashier"}, {"sub_device_label", "Counter 2"}}); }, 1, "cashier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        {
            FileStore first(home.path());
            ASSERT_TRUE(first.plugin.usesFileFallback());
            ASSERT_TRUE(first.write("sub_device_role", "owner"));
            ASSERT_TRUE(first.write("is_sub_device", "false"));
            // Two new keys written one by one make two writes.
            EXPECT_EQ(first.plugin.fileWrites(), 2);
        }
        // A new plugin on the same folder has to compare with what the file holds, not with what
        // an earlier one remembers.
        FileStore store(home.path());
        EXPECT_TRUE(c.change(store));
        EXPECT_EQ(store.plugin.fileWrites(), c.fileWrites);
        // A third plugin reads the result back, so the change must have reached the disk and not
        // just the memory of the one that made it.
        FileStore again(home.path());
        EXPECT_EQ(again.read("sub_device_role"), c.role);
        // No row changes this key, so a rewrite that dropped the other entries would show here.
        EXPECT_EQ(again.read("is_sub_device"), std::optional<QString>("false"));
    }
}

// A platform that seals the fallback file: the secret never lies in the file as written, and a
// seal that fails is reported and leaves the file as it was.
class SealingStore : public DesktopSecureStoragePlugin {
public:
    using DesktopSecureStoragePlugin::DesktopSecureStoragePlugin;
    // Switched on in the middle of a test, so that a failed seal meets a file already written
    // well.
    bool sealFails = false;

protected:
    std::optional<QByteArray> sealed(const QByteArray& plain) const override
    {
        if (sealFails)
            return std::nullopt;
        // Base64 is enough to keep the plain text from being found in the file; the prefix marks
        // what unsealed() will accept.
        return QByteArray("sealed:") + plain.toBase64();
    }
    std::optional<QByteArray> unsealed(const QByteArray& stored) const override
    {
        if (!stored.startsWith("sealed:"))
            return std::nullopt;
        // Drops the seven characters of "sealed:" before decoding.
        return QByteArray::fromBase64(stored.mid(7));
    }
};

TEST(DesktopSecureStoragePluginTest, ASealedFileHoldsNoSecretInTheClearAndAFailedSealWritesNothing)
{
    qputenv("TALVORO_SECURE_STORE", "file");
    const auto unset = qScopeGuard([] { qunsetenv("TALVORO_SECURE_STORE"); });
    QTemporaryDir home;
    SealingStore store(home.path());
    ASSERT_TRUE(test::run(store.write("pin_hash", "secret-4321")).ok());
    QFile file(home.filePath("secure_store.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    EXPECT_FALSE(written.contains("secret-4321"));
    // A fresh store has only the file to go by, so this takes the secret through both sealed() and
    // unsealed().
    EXPECT_EQ(test::run(SealingStore(home.path()).read("pin_hash")).value, std::optional<QString>("secret-4321"));

    store.sealFails = true;
    EXPECT_FALSE(test::run(store.write("pin_hash", "other-1111")).ok());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte with the earlier contents: a failed seal may neither empty the file
    // nor write it in the clear.
    EXPECT_EQ(file.readAll(), written);
    // The old secret must still be readable after the refused write.
    EXPECT_EQ(test::run(SealingStore(home.path()).read("pin_hash")).value, std::optional<QString>("secret-4321"));
}

} // namespace
} // namespace tv
