#include "register_linux_plugins.h"

#include "core/platform/home_paths.h"
#include "core/platform/plugin_registry.h"
#include "linux_connectivity_plugin.h"
#include "linux_desktop_plugins.h"
#include "linux_file_selector_plugin.h"
#include "linux_printing_plugin.h"
#include "linux_secure_storage_plugin.h"
#include "linux_unavailable_plugins.h"

namespace tv {

void registerLinuxPlugins()
{
    namespace n = plugin_names;
    auto& r = PluginRegistry::instance();
    r.registerPlugin(n::deepLinks, new LinuxDeepLinksPlugin);
    r.registerPlugin(n::connectivity, new LinuxConnectivityPlugin);
    r.registerPlugin(n::fileSelector, new LinuxFileSelectorPlugin);
    r.registerPlugin(n::pushCore, new UnavailablePushMessagingPlugin);
    r.registerPlugin(n::secureStorage, new LinuxSecureStoragePlugin(paths::talvoroHome()));
    r.registerPlugin(n::localAuth, new UnavailableLocalAuthPlugin);
    r.registerPlugin(n::permissions, new LinuxPermissionsPlugin);
    r.registerPlugin(n::printing, new LinuxPrintingPlugin);
    r.registerPlugin(n::share, new LinuxSharePlugin);
    r.registerPlugin(n::speech, new UnavailableSpeechPlugin);
    r.registerPlugin(n::urlLauncher, new LinuxUrlLauncherPlugin);
}

} // namespace tv
