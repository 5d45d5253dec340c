/*
 * Keeps a window rectangle as four whole numbers in an INI file and converts between the physical
 * pixels Windows reports and the logical pixels that are stored. On the way out, normalPlaceOf
 * measures a window and gives the logical rectangle that save takes. On the way back, load gives a
 * complete rectangle or none, and placeToOpen fits that result to the work area of a monitor.
 */
#include "window_place_store.h"

#include <shlobj.h>

#include <cerrno>
#include <cmath>
#include <cwchar>

namespace tv::runner {

namespace {

constexpr const wchar_t* kPlaceSection = L"window";
constexpr const wchar_t* kPlaceKeys[] = {L"x", L"y", L"width", L"height"};

std::wstring placeEnvironment(const wchar_t* name)
{
    // The first call counts the terminator and the second does not: a value of 4 characters gives
    // size 5, then length 4. If the variable grew in between, length is no longer below size and
    // the result is empty.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

std::optional<int> placeNumber(const wchar_t* text)
{
    // An absent key reaches this point as empty text, because load passes an empty default.
    if (!*text)
        return std::nullopt;
    wchar_t* end = nullptr;
    errno = 0;
    const long value = std::wcstol(text, &end, 10);
    // Text left after the digits, as in "12px", refuses the whole value. The range keeps later
    // additions and scaling far from the limits of int.
    if (*end != L'\0' || errno != 0 || value < -1000000 || value > 1000000)
        return std::nullopt;
    return static_cast<int>(value);
}

double placeScale(unsigned dpi)
{
    // An unknown DPI of 0 counts as the logical DPI, which gives a scale of 1.
    return (dpi == 0 ? kLogicalDpi : dpi) / static_cast<double>(kLogicalDpi);
}

// Back to logical pixels so that scaledForDpi's truncation gives the same physical value again:
// a place saved and reopened on a 120-DPI monitor does not creep by a pixel each time.
int placeUnscaled(int physical, double scale)
{
    // At scale 1.25, physical 101 gives 80.8 and is stored as 81, and 81 * 1.25 = 101.25 truncates
    // to 101 again. The 1e-9 keeps rounding noise in an exact quotient from adding a pixel.
    const double value = physical / scale;
    return static_cast<int>(physical >= 0 ? std::ceil(value - 1e-9) : std::floor(value + 1e-9));
}

WindowRect placeUnscaled(const RECT& physical, double scale)
{
    return WindowRect{placeUnscaled(physical.left, scale), placeUnscaled(physical.top, scale),
                      placeUnscaled(physical.right - physical.left, scale),
                      placeUnscaled(physical.bottom - physical.top, scale)};
}

} // namespace

WindowPlaceStore WindowPlaceStore::inHomeFolder()
{
    std::wstring home = placeEnvironment(L"TALVORO_HOME");
    if (home.empty()) {
        home = placeEnvironment(L"LOCALAPPDATA");
        home += L"\\Talvoro";
    }
    return WindowPlaceStore(home);
}

// m_file is built from the member because the parameter has been moved from by then; this needs
// m_folder declared before m_file.
WindowPlaceStore::WindowPlaceStore(std::wstring folder) : m_folder(std::move(folder)), m_file(m_folder + L"\\window-win32.ini") {}

std::optional<WindowRect> WindowPlaceStore::load() const
{
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        wchar_t text[32] = {};
        GetPrivateProfileStringW(kPlaceSection, kPlaceKeys[i], L"", text, 32, m_file.c_str());
        const std::optional<int> number = placeNumber(text);
        if (!number)
            return std::nullopt;
        values[i] = *number;
    }
    return WindowRect{values[0], values[1], values[2], values[3]};
}

bool WindowPlaceStore::save(const WindowRect& logical) const
{
    // A folder that exists already is fine; any other failure shows in the write below.
    SHCreateDirectoryExW(nullptr, m_folder.c_str(), nullptr);
    // The order must match kPlaceKeys, as load relies on it too.
    const int values[4] = {logical.x, logical.y, logical.width, logical.height};
    for (int i = 0; i < 4; ++i) {
        if (!WritePrivateProfileStringW(kPlaceSection, kPlaceKeys[i], std::to_wstring(values[i]).c_str(), m_file.c_str()))
            return false;
    }
    return true;
}

WindowRect WindowPlaceStore::placeToOpen(const std::optional<WindowRect>& saved, const MonitorDpi& monitorDpi)
{
    const WindowRect origin = saved.value_or(kFirstWindowGeometry);
    // The same monitor Open scales for: the one at the unscaled origin.
    const HMONITOR monitor = MonitorFromPoint(POINT{origin.x, origin.y}, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info))
        return kFirstWindowGeometry;
    const double scale = placeScale(monitorDpi ? monitorDpi(monitor) : 0);
    // The work area becomes logical as well, so it is compared with the saved place in one unit.
    const WindowRect available = placeUnscaled(info.rcWork, scale);
    return initialPlacement(available, saved, kFirstWindowGeometry);
}

std::optional<WindowRect> WindowPlaceStore::normalPlaceOf(HWND window, const MonitorDpi& monitorDpi)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!GetWindowPlacement(window, &placement))
        return std::nullopt;
    // The normal place is in work-area coordinates; the window is opened in screen coordinates.
    const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // With a 60-pixel taskbar on the left, the offset is 60 and a normal left edge of 100 becomes
    // 160 on the screen. Without monitor details it stays zero.
    POINT offset{0, 0};
    if (GetMonitorInfoW(monitor, &info))
        offset = POINT{info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
    RECT normal = placement.rcNormalPosition;
    OffsetRect(&normal, offset.x, offset.y);
    return placeUnscaled(normal, placeScale(monitorDpi ? monitorDpi(monitor) : 0));
}

} // namespace tv::runner
