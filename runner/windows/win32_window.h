#pragma once
// A DPI-aware top-level window that hosts one child window as its content, follows the user's
// light or dark title bar, and can end the message loop when it is destroyed. Plain Win32.
#include "../common/window_geometry.h"

#include <windows.h>

#include <functional>
#include <string>

namespace tv::runner {

// Registers the runner's window class with the first window and takes it away again with the
// last one. Created on first use and never freed, so it outlives every window.
class WindowClassKeeper {
public:
    static WindowClassKeeper& instance();
    static const wchar_t* className();

    void registerOnce();
    // Unregisters while the class is registered; a class some window still uses stays registered
    // (and counted as such) until a later call succeeds.
    void unregister();
    bool registered() const { return m_registered; }

private:
    WindowClassKeeper() = default;
    bool m_registered = false;
};

class Win32Window {
public:
    // Answers the DPI of a monitor (0 when unknown).
    using MonitorDpi = std::function<unsigned(HMONITOR)>;

    // Without a DPI source the system's per-monitor DPI is asked, where the system has one.
    explicit Win32Window(MonitorDpi monitorDpi = {});
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the (hidden) native window at this place in logical pixels, scaled for the DPI of
    // the monitor at its origin, and runs OnWindowCreated. False on any failure (see OpenFailure).
    bool Open(const std::wstring& title, const WindowRect& logicalPlace);
    bool ShowNormal();
    void AttachContent(HWND child);
    void SetQuitOnDestroy(bool quit) { m_quitOnDestroy = quit; }
    RECT ClientRect() const;
    void Teardown();

    HWND Handle() const { return m_window; }
    HWND Content() const { return m_content; }
    // Why the last Open failed, for the start's failure message.
    const std::string& OpenFailure() const { return m_openFailure; }

    // How many window objects exist.
    static int LiveWindows();

    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

protected:
    virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnWindowCreated() { return true; }
    virtual void OnWindowDestroyed() {}

    void SetOpenFailure(std::string reason) { m_openFailure = std::move(reason); }
    unsigned DpiOfMonitor(HMONITOR monitor) const;

private:
    MonitorDpi m_monitorDpi;
    bool m_quitOnDestroy = false;
    HWND m_window = nullptr;
    HWND m_content = nullptr;
    std::string m_openFailure;
};

} // namespace tv::runner
