// The Windows program's eleven plugins. What Qt serves alike on every desktop comes from
// core/platform/desktop; only links, URL opening and the fallback secrets differ here. The
// runner looks up each registrar by name and calls these in its registration order.
#include "core/platform/desktop/desktop_connectivity_plugin.h"
#include "core/platform/desktop/desktop_file_selector_plugin.h"
#include "core/platform/desktop/desktop_plugins.h"
#include "core/platform/desktop/desktop_printing_plugin.h"
#include "core/platform/desktop/unavailable_plugins.h"
#include "core/platform/home_paths.h"
#include "core/platform/plugin_registry.h"
#include "runner/windows/native_plugins.h"
#include "talvoro_scheme_registration.h"
#include "windows_secure_storage_plugin.h"
#include "windows_url_launcher_plugin.h"

#include <QtCore/QDebug>

namespace tv::runner {

namespace {

// The Qt engine answers every registrar name with the process's plugin registry.
template <typename Plugin>
void registerWindowsPlugin(void* registrar, const char* name, Plugin* plugin)
{
    static_cast<PluginRegistry*>(registrar)->registerPlugin(QString::fromLatin1(name), plugin);
}

void registerWindowsDeepLinks(void* registrar)
{
    // Without the entry a link clicked elsewhere does not reach the program; the program itself
    // and a start link given by hand still work, so this is a notice, not a failed start.
    const QString refused = windows_links::registerTalvoroSchemeForCurrentUser();
    if (!refused.isEmpty())
        qWarning().noquote() << "Deep links notice: talvoro links are not handed to this program:" << refused;
    registerWindowsPlugin(registrar, plugin_names::deepLinks, new DesktopDeepLinksPlugin);
}

} // namespace

std::vector<NamedPlugin<PluginRegistration>> nativePluginTable()
{
    namespace n = plugin_names;
    return {
        {n::deepLinks, registerWindowsDeepLinks},
        {n::connectivity, [](void* r) { registerWindowsPlugin(r, n::connectivity, new DesktopConnectivityPlugin); }},
        {n::fileSelector, [](void* r) { registerWindowsPlugin(r, n::fileSelector, new DesktopFileSelectorPlugin); }},
        {n::localAuth, [](void* r) { registerWindowsPlugin(r, n::localAuth, new UnavailableLocalAuthPlugin); }},
        {n::permissions, [](void* r) { registerWindowsPlugin(r, n::permissions, new DesktopPermissionsPlugin); }},
        {n::printing, [](void* r) { registerWindowsPlugin(r, n::printing, new DesktopPrintingPlugin); }},
        {n::pushCore, [](void* r) { registerWindowsPlugin(r, n::pushCore, new UnavailablePushMessagingPlugin); }},
        {n::secureStorage,
         [](void* r) { registerWindowsPlugin(r, n::secureStorage, new WindowsSecureStoragePlugin(paths::talvoroHome())); }},
        {n::share, [](void* r) { registerWindowsPlugin(r, n::share, new DesktopSharePlugin); }},
        {n::speech, [](void* r) { registerWindowsPlugin(r, n::speech, new UnavailableSpeechPlugin); }},
        {n::urlLauncher, [](void* r) { registerWindowsPlugin(r, n::urlLauncher, new WindowsUrlLauncherPlugin); }},
    };
}

} // namespace tv::runner
