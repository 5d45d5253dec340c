/*
 * Checks a countdown in whole seconds on a fake clock, so no test really waits. The fixture
 * records each ticked value from before the first start, and the tests compare that list and
 * secondsLeft() after moving the clock.
 */
#include "features/auth/services/resend_countdown.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace tv {
namespace {

using namespace std::chrono_literals;

class ResendCountdownTest : public ::testing::Test {
protected:
    test::FakeClock clock;
    // Held by pointer so that a test can destroy it in mid-count.
    std::unique_ptr<ResendCountdown> countdown = std::make_unique<ResendCountdown>();
    QList<int> ticks;
    void SetUp() override
    {
        QObject::connect(countdown.get(), &ResendCountdown::ticked, countdown.get(), [this](int s) { ticks << s; });
    }
};

TEST_F(ResendCountdownTest, CountsWholeSecondsDownToZeroAndStops)
{
    countdown->start(3);
    EXPECT_EQ(countdown->secondsLeft(), 3);
    clock.advance(999ms);
    EXPECT_EQ(countdown->secondsLeft(), 3);
    clock.advance(1ms);
    EXPECT_EQ(countdown->secondsLeft(), 2);
    // Two seconds are left and five go by: the count ends at 0, with no further tick and no timer
    // left pending.
    clock.advance(5s);
    EXPECT_EQ(countdown->secondsLeft(), 0);
    EXPECT_FALSE(countdown->isRunning());
    EXPECT_EQ(ticks, (QList<int>{3, 2, 1, 0}));
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(ResendCountdownTest, AStartMidwayReplacesTheCountUnderWay)
{
    countdown->start(10);
    clock.advance(1500ms);
    countdown->start(5);
    // The clock now stands at 2.5 s, past the old count's tick at 2 s, while the new count has
    // lost one second: 5 becomes 4.
    clock.advance(1s);
    EXPECT_EQ(countdown->secondsLeft(), 4) << "the first count's tick at 2 s did nothing";
    countdown->stop();
    clock.advance(10s);
    EXPECT_EQ(countdown->secondsLeft(), 4);
}

TEST_F(ResendCountdownTest, AGoneCountdownTicksNoMore)
{
    countdown->start(30);
    countdown.reset();
    clock.advance(31s);
    EXPECT_EQ(ticks, (QList<int>{30}));
}

} // namespace
} // namespace tv
