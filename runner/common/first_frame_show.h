#pragma once
// When the main window appears: at the first frame its view has drawn, or once the wait for one
// has run out, so a start whose first frame never comes still shows its window. The window is
// shown once; later frames and a late timeout change nothing, so a window the user minimised
// afterwards stays so. Plain C++, shared by the Linux and the Windows runner; each hands in its
// own one-shot timer.
#include <chrono>
#include <functional>

namespace tv::runner {

class FirstFrameShow {
public:
    // Long enough for a normal start's first frame on a busy machine, short enough that a user
    // who double-clicked is never left wondering whether anything started.
    static constexpr std::chrono::milliseconds kLatest{2000};

    enum class Cause { none, firstFrame, timeout };

    using Show = std::function<void()>;
    // Runs `done` once after `delay` on the thread that shows the window.
    using ArmTimer = std::function<void(std::chrono::milliseconds delay, std::function<void()> done)>;

    explicit FirstFrameShow(Show show);

    // Arms the latest moment; call once the application has been started.
    void start(const ArmTimer& arm, std::chrono::milliseconds latest = kLatest);
    void firstFrame();

    bool shown() const { return m_cause != Cause::none; }
    Cause cause() const { return m_cause; }

private:
    void showOnce(Cause cause);

    Show m_show;
    Cause m_cause = Cause::none;
};

} // namespace tv::runner
