/*
 * Ties a C++ object to a native top-level window. Open creates the window and passes the object
 * along; StaticWindowProc stores it in the window during WM_NCCREATE and from then on routes
 * messages to HandleMessage, which a derived class can override. The native window can end through
 * Teardown or from outside, and both ways meet in WM_DESTROY. The window class is shared and
 * depends on the count of live objects, so the order of counting, destroying and unregistering
 * matters. All of it belongs to the one thread that runs the message loop.
 */
#include "win32_window.h"

#include "title_bar_theme.h"

#include <string>

namespace tv::runner {

namespace {

constexpr int kIconResource = 101;

// Touched only by the thread of the message loop.
int g_liveWindows = 0;

void enableNonClientDpiScaling(HWND hwnd)
{
    // Looked up at run time: older systems lack it, and the title bar then simply isn't scaled.
    HMODULE user32 = LoadLibraryA("User32.dll");
    if (!user32)
        return;
    using EnableScaling = BOOL(WINAPI*)(HWND);
    // A missing function gives null and the call is skipped, so the program still starts on
    // systems without it.
    if (auto enable = reinterpret_cast<EnableScaling>(
            reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
        enable(hwnd);
    FreeLibrary(user32);
}

// Answers 0 when the library, the function or the query fails, which stands for an unknown DPI.
// The horizontal value alone is used.
unsigned systemMonitorDpi(HMONITOR monitor)
{
    HMODULE shcore = LoadLibraryA("Shcore.dll");
    if (!shcore)
        return 0;
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (auto get = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor"))))
        if (FAILED(get(monitor, 0 /* effective DPI */, &dpiX, &dpiY)))
            dpiX = 0;
    FreeLibrary(shcore);
    return dpiX;
}

} // namespace

WindowClassKeeper& WindowClassKeeper::instance()
{
    static WindowClassKeeper* keeper = new WindowClassKeeper;
    return *keeper;
}

const wchar_t* WindowClassKeeper::className()
{
    return L"TALVORO_RUNNER_WINDOW";
}

void WindowClassKeeper::registerOnce()
{
    if (m_registered)
        return;
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = Win32Window::StaticWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className();
    // A failure shows up as CreateWindowExW's, with its reason.
    RegisterClassW(&windowClass);
    m_registered = true;
}

void WindowClassKeeper::unregister()
{
    // While a window of the class is still being destroyed the system refuses; the flag then
    // stays set so that the next try (Teardown, after the window is gone) really unregisters.
    if (m_registered && UnregisterClassW(className(), nullptr))
        m_registered = false;
}

Win32Window::Win32Window(MonitorDpi monitorDpi) : m_monitorDpi(std::move(monitorDpi))
{
    ++g_liveWindows;
}

// The count drops first, so that the Teardown of the last object sees 0 and unregisters the class.
// Virtual calls made from here no longer reach a derived class; one that needs its own
// OnWindowDestroyed has to call Teardown in its own destructor.
Win32Window::~Win32Window()
{
    --g_liveWindows;
    Teardown();
}

int Win32Window::LiveWindows()
{
    return g_liveWindows;
}

unsigned Win32Window::DpiOfMonitor(HMONITOR monitor) const
{
    return m_monitorDpi ? m_monitorDpi(monitor) : systemMonitorDpi(monitor);
}

bool Win32Window::Open(const std::wstring& title, const WindowRect& logicalPlace)
{
    // Makes Open repeatable: a window left from an earlier call goes first, and its failure text
    // is cleared.
    Teardown();
    m_openFailure.clear();
    WindowClassKeeper::instance().registerOnce();

    const HMONITOR monitor = MonitorFromPoint(POINT{logicalPlace.x, logicalPlace.y}, MONITOR_DEFAULTTONEAREST);
    // The DPI has to be known before the window exists, so it is taken from the monitor nearest to
    // the origin. At 120 DPI, 10,10 with 1280x800 becomes 12,12 with 1600x1000.
    const WindowRect place = scaledForDpi(logicalPlace, DpiOfMonitor(monitor));

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // The last argument is how StaticWindowProc finds this object. It sets m_window while this
    // call is still running, so messages sent during creation already see the handle.
    HWND window = CreateWindowExW(0, WindowClassKeeper::className(), title.c_str(), WS_OVERLAPPEDWINDOW, place.x,
                                  place.y, place.width, place.height, nullptr, nullptr, instance, this);
    if (!window) {
        m_openFailure = "the main window could not be created (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    ApplyTitleBarTheme(window);
    if (HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource))) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // When this answers false, Open fails although the native window exists; it stays until the
    // next Teardown, Open or destruction.
    return OnWindowCreated();
}

// Answers whether the window was visible before, as ShowWindow does: false on the first showing is
// not a failure.
bool Win32Window::ShowNormal()
{
    return ShowWindow(m_window, SW_SHOWNORMAL);
}

// Needs an open window. The child gets its new parent before it is moved, because its position is
// relative to the parent.
void Win32Window::AttachContent(HWND child)
{
    m_content = child;
    SetParent(child, m_window);
    const RECT client = ClientRect();
    MoveWindow(child, client.left, client.top, client.right - client.left, client.bottom - client.top, TRUE);
    SetFocus(child);
}

RECT Win32Window::ClientRect() const
{
    RECT client{};
    GetClientRect(m_window, &client);
    return client;
}

// May be called repeatedly and without a window. DestroyWindow sends WM_DESTROY before it returns,
// which runs OnWindowDestroyed again, so an override has to cope with a second call.
void Win32Window::Teardown()
{
    OnWindowDestroyed();
    if (m_window) {
        HWND window = m_window;
        m_window = nullptr;
        DestroyWindow(window);
    }
    m_content = nullptr;
    // The native window is gone by now, so the system no longer refuses to unregister the class.
    if (g_liveWindows == 0)
        WindowClassKeeper::instance().unregister();
}

LRESULT CALLBACK Win32Window::StaticWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(hwnd);
        self->m_window = hwnd;
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    // Null for messages that arrive before WM_NCCREATE and after WM_NCDESTROY; those go to the
    // default procedure.
    if (auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
        if (message == WM_NCDESTROY) {
            // The object may outlive its native window (and be opened again); the last message
            // must not leave the window pointing at it.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        }
        return self->HandleMessage(hwnd, message, wparam, lparam);
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        // Forgets the handle before the hook runs, so a Teardown called from there does not
        // destroy the window a second time.
        m_window = nullptr;
        OnWindowDestroyed();
        if (g_liveWindows == 0)
            WindowClassKeeper::instance().unregister();
        if (m_quitOnDestroy)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        // The system's rectangle is already in pixels for the new DPI and is taken as it is;
        // scaling it here would apply the factor twice.
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE: {
        const RECT client = ClientRect();
        // Sizes arrive before any content is attached, for example while the window is first
        // shown.
        if (m_content)
            MoveWindow(m_content, client.left, client.top, client.right - client.left, client.bottom - client.top,
                       TRUE);
        return 0;
    }
    case WM_ACTIVATE:
        if (m_content)
            SetFocus(m_content);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
}

} // namespace tv::runner
