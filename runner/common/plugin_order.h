#pragma once
// The order in which a runner registers the native plugins: alphabetical by registrar name, the
// same on every platform, so a plugin that looks another up at registration finds the same set.
#include <algorithm>
#include <string>
#include <vector>

namespace tv::runner {

template <typename Plugin>
struct NamedPlugin {
    std::string registrarName;
    Plugin plugin;
};

template <typename Plugin>
std::vector<NamedPlugin<Plugin>> inRegistrationOrder(std::vector<NamedPlugin<Plugin>> plugins)
{
    std::stable_sort(plugins.begin(), plugins.end(),
                     [](const auto& a, const auto& b) { return a.registrarName < b.registrarName; });
    return plugins;
}

} // namespace tv::runner
