#pragma once

namespace tv {

// Puts the eleven native plugins of the Linux desktop into the plugin registry.
void registerLinuxPlugins();

} // namespace tv
