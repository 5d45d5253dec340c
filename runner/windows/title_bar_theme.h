#pragma once
// The window's title bar follows the user's "apps use light theme" setting.
#include <windows.h>

#include <cstdint>
#include <optional>

namespace tv::runner {

// The user's AppsUseLightTheme value; none when it is missing, not a DWORD, or cannot be read.
std::optional<std::uint32_t> ReadAppsUseLightTheme();

// Dark or light title bar from that value; without one the title bar keeps its look.
void ApplyTitleBarTheme(HWND hwnd);

} // namespace tv::runner
