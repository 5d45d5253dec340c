#pragma once
// What the Windows runner asks of the engine that draws the application: an engine made from
// the project's description, a view controller whose child window the runner hosts, and the few
// calls the top-level window needs. The runner never reaches the application in any other way.
// Everything here is called on the thread of the message loop.
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tv::runner {

// The description of the application handed to the engine. The paths are relative to the
// executable's folder, so the data folder lies beside the program.
struct EngineProject {
    std::wstring assetsPath;     // data\<assets folder>
    std::wstring icuDataPath;    // data\icudtl.dat
    std::wstring appCodePath;    // data\app.dll
    std::string entryPointName;  // empty: the application's default entry point
    std::vector<std::string> entryPointArguments; // UTF-8, after the program name, unchanged

    // The project built from the data folder's name, with these arguments.
    static EngineProject fromDataFolder(const std::wstring& dataFolder, std::vector<std::string> arguments);
};

// An engine that runs the application and draws it into its view's window.
class Engine {
public:
    virtual ~Engine() = default;

    // Looks up the plugin registrar for a plugin by its registrar name; null when unknown.
    virtual void* pluginRegistrar(const std::string& registrarName) = 0;
    // Re-reads the system's fonts after a WM_FONTCHANGE.
    virtual void reloadSystemFonts() = 0;
    // Runs `callback` once, after the engine has drawn its next frame.
    virtual void setNextFrameCallback(std::function<void()> callback) = 0;
    // Re-binds the engine's standard output and error after a console was attached.
    virtual void rebindStandardStreams() = 0;
};

// Owns the engine and its view; destroying it destroys both.
class ViewController {
public:
    virtual ~ViewController() = default;

    // Null when the engine could not be made (e.g. the application code file is missing).
    virtual Engine* engine() = 0;
    // The view's native window; null when no view could be made.
    virtual HWND viewWindow() = 0;
    // The top-level window's messages, offered first to the engine: a result when it handled one.
    virtual std::optional<LRESULT> handleTopLevelMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) = 0;
    virtual void forceRedraw() = 0;
    // Why the engine or its view could not be made, for the start's failure message.
    virtual std::string failureReason() const = 0;
};

// Makes the view controllers, and answers the DPI of a monitor.
class EngineEmbedding {
public:
    virtual ~EngineEmbedding() = default;

    // A view controller of this size (physical pixels) for the project; never null, but its
    // engine() or viewWindow() may be.
    virtual std::unique_ptr<ViewController> createViewController(const EngineProject& project, int width, int height) = 0;
    virtual unsigned monitorDpi(HMONITOR monitor) = 0;
};

// The program's engine: Qt with the application library in talvoro.exe, a plain stand-in in the
// smoke programs. Defined once per program.
std::unique_ptr<EngineEmbedding> makeEngineEmbedding();

} // namespace tv::runner
