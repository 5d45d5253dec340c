/*
 * Pairs plugin names with functions that make the plugins, then makes and registers them one at a
 * time in the shared PluginRegistry. Building the list constructs no plugin; that happens in the
 * final loop, which follows the sequence inRegistrationOrder() returns, not the rows as written.
 */
#include "register_linux_plugins.h"

#include "core/platform/desktop/desktop_connectivity_plugin.h"
#include "core/platform/desktop/desktop_file_selector_plugin.h"
#include "core/platform/desktop/desktop_plugins.h"
#include "core/platform/desktop/desktop_printing_plugin.h"
#include "core/platform/desktop/desktop_secure_storage_plugin.h"
#include "core/platform/desktop/unavailable_plugins.h"
#include "core/platform/home_paths.h"
#include "core/platform/plugin_registry.h"
#include "linux_url_launcher_plugin.h"
#include "runner/common/plugin_order.h"

#include <functional>

namespace tv {

// The plugins are made without a parent and their pointers go straight to the registry; none is
// kept here. The secure storage entry calls talvoroHome() when its turn comes, which may create
// the data folder, so TALVORO_HOME has to be set before this runs.
void registerLinuxPlugins()
{
    namespace n = plugin_names;
    using MakePlugin = std::function<QObject*()>;
    // Each plugin is made when its turn comes, so a plugin that looks another up while it is
    // made finds the same ones registered before it as on Windows.
    const std::vector<runner::NamedPlugin<MakePlugin>> plugins{
        {n::deepLinks, [] { return new DesktopDeepLinksPlugin; }},
        {n::connectivity, [] { return new DesktopConnectivityPlugin; }},
        {n::fileSelector, [] { return new DesktopFileSelectorPlugin; }},
        {n::pushCore, [] { return new UnavailablePushMessagingPlugin; }},
        {n::secureStorage, [] { return new DesktopSecureStoragePlugin(paths::talvoroHome()); }},
        {n::localAuth, [] { return new UnavailableLocalAuthPlugin; }},
        {n::permissions, [] { return new DesktopPermissionsPlugin; }},
        {n::printing, [] { return new DesktopPrintingPlugin; }},
        {n::share, [] { return new DesktopSharePlugin; }},
        {n::speech, [] { return new UnavailableSpeechPlugin; }},
        {n::urlLauncher, [] { return new LinuxUrlLauncherPlugin; }},
    };
    auto& registry = PluginRegistry::instance();
    for (const auto& [name, make] : runner::inRegistrationOrder(plugins))
        registry.registerPlugin(QString::fromStdString(name), make());
}

} // namespace tv
