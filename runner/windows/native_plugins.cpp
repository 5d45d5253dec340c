#include "native_plugins.h"

#include "engine_embedding.h"

#include <cstdio>

namespace tv::runner {

void RegisterNativePlugins(Engine& engine)
{
    for (const auto& plugin : inRegistrationOrder(nativePluginTable())) {
        void* registrar = engine.pluginRegistrar(plugin.registrarName);
        if (!registrar || !plugin.plugin) {
            // The application still starts; the feature behind this plugin answers as unavailable.
            std::fprintf(stderr, "talvoro: the engine has no registrar for the plugin %s; it is not registered\n",
                         plugin.registrarName.c_str());
            continue;
        }
        plugin.plugin(registrar);
    }
}

} // namespace tv::runner
