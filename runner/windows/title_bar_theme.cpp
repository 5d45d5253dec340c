/*
 * Reads the light or dark setting from the registry and hands it to the window manager as a title
 * bar attribute. Nothing is cached, so calling ApplyTitleBarTheme again after a change of the
 * setting is enough.
 */
#include "title_bar_theme.h"

#include "../common/title_bar_rule.h"

#include <dwmapi.h>

namespace tv::runner {

namespace {

// DWMWA_USE_IMMERSIVE_DARK_MODE, by number: older SDK headers do not name it.
constexpr DWORD kImmersiveDarkModeAttribute = 20;

} // namespace

std::optional<std::uint32_t> ReadAppsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type filter makes a text value fail like a missing one, so both give no value.
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void ApplyTitleBarTheme(HWND hwnd)
{
    const TitleBar bar = titleBarFor(ReadAppsUseLightTheme());
    if (bar == TitleBar::keep)
        return;
    const BOOL dark = bar == TitleBar::dark ? TRUE : FALSE;
    DwmSetWindowAttribute(hwnd, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
}

} // namespace tv::runner
