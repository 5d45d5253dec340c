// The top-level window without an engine: its class comes and goes with the windows, it can be
// opened again, its content child fills it and takes the focus, a DPI change moves it to exactly
// the suggested place, and the program's resources are there.
#include "smoke_check.h"
#include "title_bar_theme.h"
#include "win32_window.h"

#include <windows.h>

#include <cstdio>
#include <string>

using tv::runner::WindowClassKeeper;
using tv::runner::WindowRect;
using tv::runner::Win32Window;
using tv::smoke::check;

namespace {

// Asks the system and not WindowClassKeeper's own flag, so the two can be compared. The
// structure's size has to be filled in before the call.
bool classRegistered()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(GetModuleHandleW(nullptr), WindowClassKeeper::className(), &info) != 0;
}

std::string rectText(const RECT& r)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Makes a new content window at each call. The class and the parking parent are made once and kept
// for the rest of the process, since registering the same class name again would fail.
HWND plainChild()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW c{};
        c.lpfnWndProc = DefWindowProcW;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"TalvoroSmokeContent";
        RegisterClassW(&c);
        registered = true;
    }
    // Made under a parent of its own first, as an engine makes its view, and handed to the
    // window afterwards.
    static HWND parking = CreateWindowExW(0, L"TalvoroSmokeContent", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                          nullptr, GetModuleHandleW(nullptr), nullptr);
    // A WS_CHILD window cannot be created without a parent, hence the parking window.
    // AttachContent later moves the child over to the real one.
    return CreateWindowExW(0, L"TalvoroSmokeContent", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parking, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// A fixed DPI, so the window's size is known whatever the display says.
Win32Window::MonitorDpi fixedDpi(unsigned dpi)
{
    return [dpi](HMONITOR) { return dpi; };
}

// Follows the class through two windows, a teardown and a reopening. What keeps the class is the
// number of Win32Window objects, not the number of native windows, and the checks are placed to
// tell the two apart.
void checkClassLifetime()
{
    check(!classRegistered(), "no window class before the first window");
    {
        Win32Window first(fixedDpi(96));
        check(Win32Window::LiveWindows() == 1, "one live window after one construction");
        check(first.Open(L"first", {10, 10, 400, 300}), "the first window opens");
        check(classRegistered() && WindowClassKeeper::instance().registered(), "the class is registered by Open");
        {
            Win32Window second(fixedDpi(96));
            check(second.Open(L"second", {20, 20, 400, 300}), "a second window opens with the same class");
        }
        // The second object is gone and the count is back to 1, so its destructor had to leave the
        // class alone.
        check(classRegistered(), "the class stays while a window is left");
        // Destroys the native window while the object still counts as live. The class therefore
        // stays, and the Open below reuses it without registering again.
        first.Teardown();
        check(first.Handle() == nullptr, "teardown clears the handle");
        check(classRegistered(), "the class stays while its window object lives");
        check(first.Open(L"again", {10, 10, 400, 300}) && IsWindow(first.Handle()), "a torn-down window opens again");
    }
    // The destructor of the last object lowers the count to 0 before it tears down, which is what
    // lets the class go.
    check(Win32Window::LiveWindows() == 0, "no live windows after both are gone");
    check(!classRegistered() && !WindowClassKeeper::instance().registered(),
          "the class is unregistered once the last window is gone");
}

void checkScaledCreation()
{
    struct Case {
        unsigned dpi;
        RECT expected;
    };
    // The first-start place, 10,10 with 1280x800, scaled by DPI/96. At 120 the factor is 1.25:
    // 12.5 becomes 12, the width 1600 and the height 1000, so the right edge is 1612 and the
    // bottom 1012. At 144 the factor is 1.5: 15, then 15 + 1920 = 1935 and 15 + 1200 = 1215.
    const Case cases[] = {{96, {10, 10, 1290, 810}}, {120, {12, 12, 1612, 1012}}, {144, {15, 15, 1935, 1215}}};
    for (const Case& c : cases) {
        Win32Window window(fixedDpi(c.dpi));
        // Without a window there is nothing to measure; the failure is already counted, and the
        // other DPI values still get their turn.
        if (!check(window.Open(L"scaled", tv::runner::kFirstWindowGeometry), "opens at " + std::to_string(c.dpi)))
            continue;
        RECT got{};
        GetWindowRect(window.Handle(), &got);
        check(EqualRect(&got, &c.expected),
              "at " + std::to_string(c.dpi) + " DPI the window is " + rectText(c.expected) + ", got " + rectText(got));
        check(!IsWindowVisible(window.Handle()), "a window is created hidden");
    }
}

// Drives one open window with real and hand-sent messages. The steps build on each other: the
// content has to be attached before the resize and the focus can be checked.
void checkContentAndMessages()
{
    Win32Window window(fixedDpi(96));
    if (!check(window.Open(L"content", {50, 50, 640, 480}), "the content window's host opens"))
        return;
    HWND hwnd = window.Handle();
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
    check(icon != nullptr, "icon resource 101 loads");
    // WM_GETICON answers with icons set by WM_SETICON and not with the class icon, so this proves
    // that Open set both on the window itself.
    check(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0) != 0 && SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0) != 0,
          "the window carries the big and the small icon");

    HWND child = plainChild();
    window.AttachContent(child);
    check(GetParent(child) == hwnd, "the content's parent is the window");
    window.ShowNormal();
    check(IsWindowVisible(hwnd) != 0, "ShowNormal shows the window");

    // The window belongs to this thread, so WM_SIZE is handled before the call returns and the
    // child already has its new size below.
    SetWindowPos(hwnd, nullptr, 60, 60, 900, 700, SWP_NOZORDER);
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT content{};
    GetWindowRect(child, &content);
    // GetWindowRect answers in screen coordinates and GetClientRect in the window's own. The 2
    // converts the rectangle as two points, its top left and bottom right corners.
    MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&content), 2);
    check(EqualRect(&client, &content), "after a resize the content fills the client area " + rectText(client)
                                            + ", got " + rectText(content));

    // AttachContent has already given the child the focus. Without clearing it, the check would
    // pass even if WM_ACTIVATE did nothing.
    SetFocus(nullptr);
    SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
    check(GetFocus() == child, "activation gives the content the focus");

    // Another window is active while the DPI changes: the move must not activate ours.
    Win32Window other(fixedDpi(96));
    other.Open(L"other", {700, 100, 300, 200});
    other.ShowNormal();
    SetActiveWindow(other.Handle());
    const HWND activeBefore = GetActiveWindow();
    // Differs in both place and size from the 60,60 and 900x700 set above, so a window that
    // ignores the message or scales the rectangle once more fails.
    RECT suggested{100, 120, 100 + 1000, 120 + 750};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    RECT got{};
    GetWindowRect(hwnd, &got);
    check(EqualRect(&got, &suggested), "a DPI change sets the suggested rectangle " + rectText(suggested) + ", got "
                                           + rectText(got));
    check(GetActiveWindow() == activeBefore, "a DPI change does not activate the window");

    // Messages a plain window leaves to the system are answered by it, not swallowed.
    check(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0) == 7, "other messages reach the default procedure");
}

// Reads the resources from the running program itself, so they have to be linked into this smoke
// program as well.
void checkResources()
{
    const HMODULE self = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(self, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */);
    if (check(group != nullptr, "icon group 101 exists")) {
        // An icon group starts with three 16-bit words, and the third is the number of images. The
        // memory belongs to the loaded module and is not freed.
        const auto* header = static_cast<const WORD*>(LockResource(LoadResource(self, group)));
        check(header && header[2] == 7, "icon group 101 holds seven images");
    }
    HRSRC manifest = FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */);
    if (check(manifest != nullptr, "manifest 1 exists")) {
        const char* text = static_cast<const char*>(LockResource(LoadResource(self, manifest)));
        // The length is passed along because resource data does not end with a zero character.
        const std::string xml(text, SizeofResource(self, manifest));
        check(xml.find("PerMonitorV2") != std::string::npos, "the manifest asks for per-monitor DPI awareness");
        check(xml.find("asInvoker") != std::string::npos && xml.find("uiAccess=\"false\"") != std::string::npos,
              "the manifest runs as the invoker without UI access");
        check(xml.find("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}") != std::string::npos,
              "the manifest names Windows 10 and 11");
    }
    check(FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16) /* RT_VERSION */) != nullptr,
          "the version resource exists");
}

// Writes the real registry value that ReadAppsUseLightTheme reads, one state after another:
// missing, 0, 1, and the wrong type.
void checkThemeValue()
{
    const wchar_t* path = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    HKEY key = nullptr;
    if (!check(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr)
                   == ERROR_SUCCESS,
               "the theme key can be written in this test's own prefix"))
        return;
    // Removes what may be there, so that the missing case does not depend on the machine's state.
    // The result is not needed: an absent value is just as good.
    RegDeleteValueW(key, L"AppsUseLightTheme");
    check(!tv::runner::ReadAppsUseLightTheme(), "a missing AppsUseLightTheme reads as none");
    for (DWORD value : {0u, 1u}) {
        RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        const auto got = tv::runner::ReadAppsUseLightTheme();
        check(got && *got == value, "AppsUseLightTheme " + std::to_string(value) + " reads back");
    }
    // With its terminator this text takes 4 bytes, the size of a DWORD. The size alone would not
    // give it away, so the reader has to go by the type.
    const wchar_t text[] = L"0";
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
    check(!tv::runner::ReadAppsUseLightTheme(), "a text value is not taken for the setting");
    RegDeleteValueW(key, L"AppsUseLightTheme");
    RegCloseKey(key);
}

} // namespace

// A failed check is counted and does not stop the run, so each group gets its turn and finish
// reports on all of them.
int main()
{
    checkClassLifetime();
    checkScaledCreation();
    checkContentAndMessages();
    checkResources();
    checkThemeValue();
    return tv::smoke::finish("window");
}
