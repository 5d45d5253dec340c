// An unlock on a PC that keeps its secrets in the owner-only file: the session, the device's role
// and the active business it stores again are the ones both files already hold, so neither file is
// rewritten more than once, and a later start reads the same values.
#include "core/app_context.h"
#include "core/platform/desktop/desktop_secure_storage_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/security/quarn_mtd_shield.h"
#include "core/services/preferences.h"
#include "features/auth/models/user_profile.h"
#include "features/auth/state/auth_notifier.h"
#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <algorithm>
#include <string>
#include <vector>

namespace tv {
namespace {

class PinUnlockWritesTest : public test::AppTest {
protected:
    void SetUp() override
    {
        qputenv("TALVORO_SECURE_STORE", "file");
        AppTest::SetUp();
        home = qEnvironmentVariable("TALVORO_HOME");
        PluginRegistry::instance().registerPlugin(plugin_names::secureStorage, store = new DesktopSecureStoragePlugin(home));
    }
    void TearDown() override
    {
        AppTest::TearDown();
        qunsetenv("TALVORO_SECURE_STORE");
    }
    // A start on the stored keys, locked, then the PIN typed; true once the unlock and what it
    // started have settled.
    bool startAndUnlock()
    {
        restartApp();
        if (!test::waitUntil([] { return !authProvider().state().isLoading; }) || authProvider().state().isAuthenticated)
            return false;
        test::settle();
        beforeUnlock = stored();
        const int prefsBefore = AppContext::current().preferences().fileWrites();
        const int secureBefore = store->fileWrites();
        if (!test::run(authProvider().verifyPin("1234")))
            return false;
        test::settle();
        prefsWrites = AppContext::current().preferences().fileWrites() - prefsBefore;
        secureWrites = store->fileWrites() - secureBefore;
        return true;
    }
    // Both files as a later start reads them, a line a value; the database's marks of its own
    // opens and closes left out.
    std::vector<std::string> stored() const
    {
        std::vector<std::string> all;
        Preferences prefs(home + "/preferences.ini");
        for (const QString& key : prefs.keys())
            if (!key.startsWith("offline/"))
                all.push_back(("preferences " + key + " = " + prefs.value(key).toString()).toStdString());
        QFile secrets(home + "/secure_store.json");
        if (secrets.open(QIODevice::ReadOnly)) {
            const QJsonObject values = QJsonDocument::fromJson(secrets.readAll()).object();
            for (auto it = values.begin(); it != values.end(); ++it)
                all.push_back(("secure " + it.key() + " = " + it.value().toString()).toStdString());
        }
        std::sort(all.begin(), all.end());
        return all;
    }

    QString home;
    DesktopSecureStoragePlugin* store = nullptr;
    std::vector<std::string> beforeUnlock;
    int prefsWrites = 0;
    int secureWrites = 0;
};

TEST_F(PinUnlockWritesTest, AnUnlockRewritesEachFileAtMostOnceAndKeepsItsValues)
{
    const UserProfile ali{.id = "7d0f3c2e-1b7a-4f51-9a0e-3c1d2b4a5e6f", .fullName = "Ali Raza", .mobileNumber = "03001234567", .email = "ali@shop.pk"};
    ASSERT_TRUE(test::run(store->write("user_session", QString::fromUtf8(QJsonDocument(ali.toJson()).toJson(QJsonDocument::Compact)))).ok());
    ASSERT_TRUE(test::run(store->write("pin_enabled", "true")).ok());
    ASSERT_TRUE(test::run(store->write("user_pin_hash", QuarnMtdShield::hashPinMemoryHard("1234"))).ok());

    // The first unlock on this PC stores what it learns.
    ASSERT_TRUE(startAndUnlock());
    const std::vector<std::string> first = stored();
    ASSERT_TRUE(std::any_of(first.begin(), first.end(), [](const std::string& line) { return line.starts_with("secure sub_device_role = "); }))
        << "the unlock stored the device's role";

    for (int again = 1; again <= 2; ++again) {
        SCOPED_TRACE(again);
        ASSERT_TRUE(startAndUnlock());
        EXPECT_LE(prefsWrites, 1);
        EXPECT_LE(secureWrites, 1);
        EXPECT_EQ(stored(), beforeUnlock) << "a later unlock stores the values the files hold";
    }
}

} // namespace
} // namespace tv
