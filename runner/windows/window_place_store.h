#pragma once
// Where the main window opens on Windows: where the user left it last time (in logical pixels,
// in "window-win32.ini" of the program's home folder), else the first geometry scaled for the
// monitor; and remembering the place when the window closes.
#include "../common/window_geometry.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace tv::runner {

class WindowPlaceStore {
public:
    using MonitorDpi = std::function<unsigned(HMONITOR)>;

    // The file in the home folder: TALVORO_HOME, else %LOCALAPPDATA%\Talvoro, the folder the
    // application keeps its data in.
    static WindowPlaceStore inHomeFolder();
    explicit WindowPlaceStore(std::wstring folder);

    const std::wstring& filePath() const { return m_file; }

    // The saved place; none when there is no file or it does not hold four whole numbers.
    std::optional<WindowRect> load() const;
    bool save(const WindowRect& logical) const;

    // The logical place to open at: the saved one while it still lies on the work area of its
    // monitor (cut to fit), else the first geometry.
    static WindowRect placeToOpen(const std::optional<WindowRect>& saved, const MonitorDpi& monitorDpi);
    // The window's normal (not minimised or maximised) place in logical pixels.
    static std::optional<WindowRect> normalPlaceOf(HWND window, const MonitorDpi& monitorDpi);

private:
    std::wstring m_folder;
    std::wstring m_file;
};

} // namespace tv::runner
