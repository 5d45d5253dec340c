#pragma once
// Which title bar the window gets from the user's "apps use light theme" setting.
#include <cstdint>
#include <optional>

namespace tv::runner {

enum class TitleBar { keep, dark, light };

// 0 is dark, any other value light; no value (missing, or the read failed) keeps the current look.
constexpr TitleBar titleBarFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return TitleBar::keep;
    return *appsUseLightTheme == 0 ? TitleBar::dark : TitleBar::light;
}

} // namespace tv::runner
