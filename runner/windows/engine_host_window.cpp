#include "engine_host_window.h"

#include "native_plugins.h"

namespace tv::runner {

namespace {

// The one timer of the main window: the latest moment to show it.
constexpr UINT_PTR kShowTimerId = 0x7401;

} // namespace

EngineHostWindow::EngineHostWindow(EngineEmbedding& embedding, EngineProject project)
    : Win32Window([&embedding](HMONITOR monitor) { return embedding.monitorDpi(monitor); })
    , m_embedding(embedding)
    , m_project(std::move(project))
{
}

EngineHostWindow::~EngineHostWindow()
{
    m_viewController.reset();
}

Engine* EngineHostWindow::engine() const
{
    return m_viewController ? m_viewController->engine() : nullptr;
}

bool EngineHostWindow::OnWindowCreated()
{
    if (!Win32Window::OnWindowCreated())
        return false;
    const RECT client = ClientRect();
    m_viewController.reset();
    m_viewController = m_embedding.createViewController(m_project, client.right - client.left, client.bottom - client.top);
    if (!m_viewController || !m_viewController->engine() || !m_viewController->viewWindow()) {
        std::string reason = m_viewController ? m_viewController->failureReason() : std::string();
        SetOpenFailure(reason.empty() ? std::string("the application could not be started") : std::move(reason));
        return false;
    }
    Engine& engine = *m_viewController->engine();
    RegisterNativePlugins(engine);
    AttachContent(m_viewController->viewWindow());

    m_showTimerDone = nullptr;
    m_show.emplace([this] { ShowNormal(); });
    engine.setNextFrameCallback([this] {
        if (m_show)
            m_show->firstFrame();
    });
    // A window whose first frame never comes is still shown, at the latest after the wait.
    m_show->start([this](std::chrono::milliseconds delay, std::function<void()> done) {
        m_showTimerDone = std::move(done);
        SetTimer(Handle(), kShowTimerId, static_cast<UINT>(delay.count()), nullptr);
    });
    m_viewController->forceRedraw();
    return true;
}

void EngineHostWindow::OnWindowDestroyed()
{
    m_viewController.reset();
    m_showTimerDone = nullptr;
    Win32Window::OnWindowDestroyed();
}

LRESULT EngineHostWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_TIMER && wparam == kShowTimerId) {
        KillTimer(hwnd, kShowTimerId);
        if (auto done = std::move(m_showTimerDone)) {
            m_showTimerDone = nullptr;
            done();
        }
        return 0;
    }
    if (message == WM_DESTROY && m_beforeDestroy)
        m_beforeDestroy(hwnd);
    if (m_viewController) {
        const std::optional<LRESULT> handled = m_viewController->handleTopLevelMessage(hwnd, message, wparam, lparam);
        // Whatever the engine makes of it, a destroyed window releases the engine and ends the
        // loop; else the process would stay behind without a window.
        if (handled && message != WM_DESTROY)
            return *handled;
        if (message == WM_FONTCHANGE)
            if (Engine* e = m_viewController->engine())
                e->reloadSystemFonts();
    }
    return Win32Window::HandleMessage(hwnd, message, wparam, lparam);
}

} // namespace tv::runner
