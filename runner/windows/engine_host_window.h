#pragma once
// The main window: a Win32Window that owns the engine, hosts the engine's view as its content,
// registers the native plugins and appears when the engine has drawn its first frame (or once
// the wait for one has run out).
#include "../common/first_frame_show.h"
#include "engine_embedding.h"
#include "win32_window.h"

#include <functional>
#include <memory>
#include <optional>

namespace tv::runner {

class EngineHostWindow : public Win32Window {
public:
    EngineHostWindow(EngineEmbedding& embedding, EngineProject project);
    ~EngineHostWindow() override;

    // The engine while the window exists; null otherwise.
    Engine* engine() const;
    // Called with the native window just before it is destroyed (the place is saved from it).
    void SetBeforeDestroy(std::function<void(HWND)> beforeDestroy) { m_beforeDestroy = std::move(beforeDestroy); }
    // How the window came to be shown (none while it is still hidden).
    FirstFrameShow::Cause ShowCause() const { return m_show ? m_show->cause() : FirstFrameShow::Cause::none; }

protected:
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    EngineEmbedding& m_embedding;
    EngineProject m_project;
    std::unique_ptr<ViewController> m_viewController;
    std::optional<FirstFrameShow> m_show;
    std::function<void()> m_showTimerDone;
    std::function<void(HWND)> m_beforeDestroy;
};

} // namespace tv::runner
