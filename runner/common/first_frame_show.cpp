/*
 * Runs the show callback at most once, for whichever comes first: the first frame or the timer
 * that start arms.
 */
#include "first_frame_show.h"

#include <utility>

namespace tv::runner {

FirstFrameShow::FirstFrameShow(Show show) : m_show(std::move(show)) {}

void FirstFrameShow::start(const ArmTimer& arm, std::chrono::milliseconds latest)
{
    if (!shown())
        arm(latest, [this] { showOnce(Cause::timeout); });
}

void FirstFrameShow::firstFrame()
{
    showOnce(Cause::firstFrame);
}

void FirstFrameShow::showOnce(Cause cause)
{
    if (shown())
        return;
    // Set before the callback runs, so the callback can read cause() and a nested call returns
    // early.
    m_cause = cause;
    if (m_show)
        m_show();
}

} // namespace tv::runner
