/*
 * Implements the runner's engine interfaces with a plain Win32 child window that paints itself
 * white, and records what the runner does in a PlainEngineLog. The embedding notes the arguments
 * and makes a view controller, whose forced redraw posts a message that ends in frame(). There the
 * frame is counted and the runner's waiting callback is run. The mode decides whether the start
 * fails, and whether frames are drawn at all. The log is held by reference and through g_log, so
 * it must outlive the engine.
 */
#include "plain_engine.h"

#include "native_plugins.h"

#include <windows.h>

namespace tv::smoke {

namespace {

constexpr UINT kDrawFrame = WM_APP + 1;

// A plugin registration is a bare function pointer without a context, so it reaches the log
// through this global, which makePlainEngine sets.
PlainEngineLog* g_log = nullptr;

struct PlainRegistrar {
    std::string name;
};

// The cast holds because the registrar is the PlainRegistrar address that pluginRegistrar
// returned.
void recordRegistration(void* registrar)
{
    if (g_log)
        g_log->registered.push_back(static_cast<PlainRegistrar*>(registrar)->name);
}

class PlainEngine : public runner::Engine {
public:
    void* pluginRegistrar(const std::string& name) override
    {
        // This engine knows two plugins; the table's third is unknown to it and must be skipped.
        for (PlainRegistrar& r : m_registrars)
            if (r.name == name)
                return &r;
        return nullptr;
    }
    void reloadSystemFonts() override {}
    void setNextFrameCallback(std::function<void()> callback) override { m_nextFrame = std::move(callback); }
    void rebindStandardStreams() override {}

    std::function<void()> m_nextFrame;

private:
    PlainRegistrar m_registrars[2] = {{"url_launcher"}, {"connectivity"}};
};

class PlainViewController : public runner::ViewController {
public:
    PlainViewController(PlainMode mode, PlainEngineLog& log, int width, int height) : m_mode(mode), m_log(log)
    {
        // A failing controller leaves before it creates a window or counts an engine, so
        // viewWindow() stays null.
        if (mode == PlainMode::fails)
            return;
        ++log.enginesCreated;
        registerViewClass();
        // A WS_CHILD window cannot be created without a parent, so the view starts under this one,
        // which is never shown.
        m_parking = CreateWindowExW(0, L"TalvoroPlainView", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        m_view = CreateWindowExW(0, L"TalvoroPlainView", L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, m_parking,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        // Set only once the view exists: messages sent during its creation, and all those of the
        // parking window, find a null pointer in viewProc.
        SetWindowLongPtrW(m_view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~PlainViewController() override
    {
        // Null here means that the view already went with its parent and viewProc cleared the
        // handle.
        if (m_view)
            DestroyWindow(m_view);
        DestroyWindow(m_parking);
    }

    runner::Engine* engine() override { return m_mode == PlainMode::fails ? nullptr : &m_engine; }
    HWND viewWindow() override { return m_view; }
    std::optional<LRESULT> handleTopLevelMessage(HWND, UINT, WPARAM, LPARAM) override { return std::nullopt; }
    // A hidden window gets no WM_PAINT, so the frame is drawn on a message of its own.
    void forceRedraw() override { PostMessageW(m_view, kDrawFrame, 0, 0); }
    std::string failureReason() const override { return m_mode == PlainMode::fails ? kPlainFailureReason : ""; }

private:
    static void registerViewClass()
    {
        // A class name can be registered only once per module, while several controllers may be
        // made in one process.
        static bool registered = false;
        if (registered)
            return;
        WNDCLASSW c{};
        c.lpfnWndProc = viewProc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.lpszClassName = L"TalvoroPlainView";
        RegisterClassW(&c);
        registered = true;
    }

    static LRESULT CALLBACK viewProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
    {
        auto* self = reinterpret_cast<PlainViewController*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_NCDESTROY)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (message == WM_DESTROY && self && hwnd == self->m_view)
            self->m_view = nullptr; // destroyed with the top-level window
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            // BeginPaint validates the update region; without it Windows would keep sending
            // WM_PAINT.
            HDC dc = BeginPaint(hwnd, &paint);
            FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            EndPaint(hwnd, &paint);
            if (self)
                self->frame();
            return 0;
        }
        if (message == kDrawFrame) {
            if (self)
                self->frame();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }

    void frame()
    {
        // In a mode that does not draw, the callback stays unused, so the window can only be shown
        // by the runner's timer.
        if (m_mode != PlainMode::draws)
            return;
        // Taken at the first frame only and before the callback runs, so it tells whether the
        // top-level window was visible too early.
        if (++m_log.framesDrawn == 1)
            m_log.visibleBeforeFrame = IsWindowVisible(GetAncestor(m_view, GA_ROOT)) != 0;
        // The callback is taken out before it runs, so it fires once, and one that it sets itself
        // is kept for the next frame.
        if (auto callback = std::move(m_engine.m_nextFrame)) {
            m_engine.m_nextFrame = nullptr;
            callback();
            m_log.shownByFrame = IsWindowVisible(GetAncestor(m_view, GA_ROOT)) != 0;
        }
    }

    PlainMode m_mode;
    PlainEngineLog& m_log;
    PlainEngine m_engine;
    HWND m_parking = nullptr;
    HWND m_view = nullptr;
};

class PlainEmbedding : public runner::EngineEmbedding {
public:
    PlainEmbedding(PlainMode mode, PlainEngineLog& log) : m_mode(mode), m_log(log) {}

    std::unique_ptr<runner::ViewController> createViewController(const runner::EngineProject& project, int width,
                                                                  int height) override
    {
        // Noted before the controller is made, so the arguments are on record even when the start
        // fails.
        m_log.arguments = project.entryPointArguments;
        return std::make_unique<PlainViewController>(m_mode, m_log, width, height);
    }
    unsigned monitorDpi(HMONITOR) override { return 96; }

private:
    PlainMode m_mode;
    PlainEngineLog& m_log;
};

} // namespace

std::unique_ptr<runner::EngineEmbedding> makePlainEngine(PlainMode mode, PlainEngineLog& log)
{
    // A later call redirects the plugin records to its own log.
    g_log = &log;
    return std::make_unique<PlainEmbedding>(mode, log);
}

} // namespace tv::smoke

namespace tv::runner {

// Sorted, the names run connectivity, not_in_this_engine, url_launcher. The middle one gets a null
// registrar and is skipped, so the log holds connectivity, then url_launcher.
std::vector<NamedPlugin<PluginRegistration>> nativePluginTable()
{
    // Out of order on purpose: the runner sorts by registrar name.
    return {{"url_launcher", tv::smoke::recordRegistration},
            {"not_in_this_engine", tv::smoke::recordRegistration},
            {"connectivity", tv::smoke::recordRegistration}};
}

} // namespace tv::runner
