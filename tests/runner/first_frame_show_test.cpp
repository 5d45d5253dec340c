// When the main window appears: on the application's first frame, or at the latest moment when no
// frame comes; once either way.
#include "common/first_frame_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using std::chrono::milliseconds;
using tv::runner::FirstFrameShow;

// A clock that runs the callbacks armed on it, in the order they fall due, as time is advanced.
class FakeOneShotTimers {
public:
    FirstFrameShow::ArmTimer arm()
    {
        // The due time counts from the clock's value when the timer is armed. The callback holds
        // this object's address, so the timers must outlive whoever arms them.
        return [this](milliseconds delay, std::function<void()> done) { m_armed.push_back({m_now + delay, std::move(done)}); };
    }

    // Callers pass rising times, since the clock is set to the given value at the end even if that
    // is lower.
    void advanceTo(milliseconds until)
    {
        for (;;) {
            // Searched afresh on each turn, because a callback may arm another timer that is also
            // due by then. Among equal due times the one armed first wins.
            auto next = std::min_element(m_armed.begin(), m_armed.end(),
                                         [](const Armed& a, const Armed& b) { return a.due < b.due; });
            if (next == m_armed.end() || next->due > until)
                break;
            // Taken out of the list before it runs: a callback that arms a timer changes m_armed
            // and would invalidate the iterator.
            Armed due = std::move(*next);
            m_armed.erase(next);
            // The callback sees its own due time: advancing from 0 to 10000 with a timer due at
            // 2000 records 2000, not 10000.
            m_now = due.due;
            due.done();
        }
        m_now = until;
    }

    milliseconds now() const { return m_now; }
    std::size_t armedCount() const { return m_armed.size(); }

private:
    struct Armed {
        milliseconds due;
        std::function<void()> done;
    };
    milliseconds m_now{0};
    std::vector<Armed> m_armed;
};

struct ShowWatch {
    // Declared before show, so it is destroyed after it. The show callback keeps the address of
    // this struct, so a ShowWatch must not be copied or moved.
    FakeOneShotTimers timers;
    std::vector<milliseconds> shownAt;
    FirstFrameShow show{[this] { shownAt.push_back(timers.now()); }};
};

TEST(FirstFrameShowTest, ShownOnTheFirstFrameOrAtTheLatestMomentAndOnlyOnce)
{
    struct Case {
        const char* name;
        std::optional<milliseconds> frameAt;
        milliseconds expectShownAt;
        FirstFrameShow::Cause expectCause;
    };
    const Case cases[] = {
        {"a first frame soon after the start", milliseconds(10), milliseconds(10), FirstFrameShow::Cause::firstFrame},
        {"a first frame a moment before the latest", milliseconds(1999), milliseconds(1999), FirstFrameShow::Cause::firstFrame},
        {"no frame in time: a late one changes nothing", milliseconds(2500), milliseconds(2000), FirstFrameShow::Cause::timeout},
        {"no frame ever", std::nullopt, milliseconds(2000), FirstFrameShow::Cause::timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWatch w;
        w.show.start(w.timers.arm());
        EXPECT_FALSE(w.show.shown());
        EXPECT_EQ(w.show.cause(), FirstFrameShow::Cause::none);
        // In the row with a frame at 2500, advancing runs the timer at 2000 first, so the frame
        // finds the window already shown and the cause stays timeout.
        if (c.frameAt) {
            w.timers.advanceTo(*c.frameAt);
            w.show.firstFrame();
        }
        // Goes well past the two seconds and then reports one more frame, so that a second show
        // from either side would add to shownAt.
        w.timers.advanceTo(milliseconds(10'000));
        w.show.firstFrame();
        ASSERT_EQ(w.shownAt.size(), 1u);
        EXPECT_EQ(w.shownAt.front(), c.expectShownAt);
        EXPECT_EQ(w.show.cause(), c.expectCause);
    }
}

TEST(FirstFrameShowTest, TheLatestMomentIsTwoSecondsNotBefore)
{
    ShowWatch w;
    w.show.start(w.timers.arm());
    w.timers.advanceTo(milliseconds(1999));
    EXPECT_TRUE(w.shownAt.empty());
    w.timers.advanceTo(milliseconds(2000));
    EXPECT_EQ(w.shownAt, std::vector<milliseconds>{milliseconds(2000)});
}

TEST(FirstFrameShowTest, AFrameBeforeTheStartShowsAtOnceAndArmsNothing)
{
    // The application may report its first frame while its entry point still runs.
    ShowWatch w;
    w.show.firstFrame();
    w.show.start(w.timers.arm());
    // Once shown, start has nothing left to wait for and must leave no timer behind. The window
    // appeared at 0 because the clock had not moved yet.
    EXPECT_EQ(w.timers.armedCount(), 0u);
    w.timers.advanceTo(milliseconds(5000));
    EXPECT_EQ(w.shownAt, std::vector<milliseconds>{milliseconds(0)});
    EXPECT_EQ(w.show.cause(), FirstFrameShow::Cause::firstFrame);
}

} // namespace
