#pragma once
// The native plugins a Windows program registers with its engine before the first frame.
#include "../common/plugin_order.h"

#include <vector>

namespace tv::runner {

class Engine;

// Registers one plugin with the registrar the engine gave for its name.
using PluginRegistration = void (*)(void* registrar);

// The program's plugins, each under its registrar name (Qt's Windows plugins in talvoro.exe,
// recording stand-ins in the smoke programs). Defined once per program.
std::vector<NamedPlugin<PluginRegistration>> nativePluginTable();

// Looks up each plugin's registrar and registers it, alphabetically by registrar name.
void RegisterNativePlugins(Engine& engine);

} // namespace tv::runner
