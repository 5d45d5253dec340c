// The Linux program registers all eleven plugins, each under its own name, alphabetically by
// name as the Windows program does.
#include "core/platform/linux/register_linux_plugins.h"

#include "core/platform/connectivity_plugin.h"
#include "core/platform/deep_links_plugin.h"
#include "core/platform/file_selector_plugin.h"
#include "core/platform/local_auth_plugin.h"
#include "core/platform/permissions_plugin.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/printing_plugin.h"
#include "core/platform/push_messaging_plugin.h"
#include "core/platform/secure_storage_plugin.h"
#include "core/platform/share_plugin.h"
#include "core/platform/speech_plugin.h"
#include "core/platform/url_launcher_plugin.h"
#include "support/fake_plugins.h"

#include <gtest/gtest.h>

#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>

#include <functional>

namespace tv {
namespace {

// Gives false for a null plugin as well as for one of another kind, so a name with nothing
// registered fails the same check. Being a plain function template, it can be stored in the table
// below, one instance per interface.
template <typename Interface>
bool serves(QObject* plugin)
{
    return qobject_cast<Interface*>(plugin) != nullptr;
}

TEST(RegisterLinuxPluginsTest, AllElevenAreRegisteredAlphabeticallyEachUnderItsOwnName)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Set before registerLinuxPlugins runs, so that both values are in place while the plugins are
    // made.
    qputenv("TALVORO_HOME", home.path().toUtf8());
    qputenv("TALVORO_SECURE_STORE", "file");
    auto& registry = PluginRegistry::instance();
    // Runs on each way out, including a failed ASSERT. The registry is shared by the process, so
    // the real plugins are cleared and the fakes put back for later tests. Declared after home,
    // the guard runs before the temporary folder is removed.
    const auto restore = qScopeGuard([&registry] {
        qunsetenv("TALVORO_HOME");
        qunsetenv("TALVORO_SECURE_STORE");
        registry.clear();
        test::installFakePlugins();
    });
    // Empties the registry first, so the names compared below can come only from the call that
    // follows.
    registry.clear();

    registerLinuxPlugins();

    struct Expected {
        const char* name;
        std::function<bool(QObject*)> serves;
    };
    // The rows must stay in alphabetical order, because the list of names built from them is
    // compared with registeredNames position by position.
    const Expected expected[] = {
        {"app_links", serves<DeepLinksPlugin>},
        {"connectivity", serves<ConnectivityPlugin>},
        {"file_selector", serves<FileSelectorPlugin>},
        {"local_auth", serves<LocalAuthPlugin>},
        {"permissions", serves<PermissionsPlugin>},
        {"printing", serves<PrintingPlugin>},
        {"push_messaging_core", serves<PushMessagingPlugin>},
        {"secure_storage", serves<SecureStoragePlugin>},
        {"share", serves<SharePlugin>},
        {"speech_to_text", serves<SpeechPlugin>},
        {"url_launcher", serves<UrlLauncherPlugin>},
    };
    QStringList order;
    for (const Expected& e : expected) {
        order << e.name;
        EXPECT_TRUE(e.serves(registry.plugin(e.name))) << e.name << " holds a plugin of its own kind";
    }
    EXPECT_EQ(registry.registeredNames(), order);
    // This list is sorted before the comparison, so only its content counts here. The order of
    // registration is checked by the line above, which sorts nothing.
    QStringList all = PluginRegistry::pluginNames();
    all.sort();
    EXPECT_EQ(order, all) << "every name the application asks for is registered";
}

} // namespace
} // namespace tv
