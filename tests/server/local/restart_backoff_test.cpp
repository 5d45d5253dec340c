// The wait before a dead shop server is started again: it doubles while the server keeps dying
// soon after each start, stops growing at the longest wait, and starts afresh once a start held.
#include "local/restart_backoff.h"

#include <gtest/gtest.h>

namespace tv::test {
namespace {

using namespace std::chrono_literals;

TEST(RestartBackoff, DoublesWhileStartsFailCapsAndResetsAfterAStartThatHeld)
{
    const struct Step {
        const char* name;
        std::chrono::milliseconds upFor;
        std::chrono::seconds wait;
    } steps[] = {
        {"the first end after a long day", 8h, 1s},
        {"the restart failed", 0ms, 2s},
        {"ended again soon after", 5s, 4s},
        {"and again", 0ms, 8s},
        {"and again", 0ms, 16s},
        {"at the longest wait", 0ms, 30s},
        {"stays at the longest wait", 0ms, 30s},
        {"up just short of settled", 59s, 30s},
        {"up long enough: the count starts afresh", 60s, 1s},
        {"then doubles again", 0ms, 2s},
    };
    tvb::RestartBackoff backoff;
    for (const Step& s : steps)
        EXPECT_EQ(backoff.next(s.upFor), s.wait) << s.name;
}

} // namespace
} // namespace tv::test
