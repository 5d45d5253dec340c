// The window's plain rules: its size for a monitor's DPI, where a saved place is still usable,
// and the title bar's theme.
#include "common/title_bar_rule.h"
#include "common/window_geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tv::runner {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in WindowRect's own
// namespace; elsewhere a failed comparison would print raw bytes instead of the four numbers.
void PrintTo(const WindowRect& r, std::ostream* out)
{
    *out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace tv::runner

namespace {

using tv::runner::WindowRect;

TEST(WindowGeometryTest, ScaledForTheMonitorsDpiTruncatedTowardZero)
{
    struct Case {
        WindowRect logical;
        unsigned dpi;
        WindowRect expect;
    };
    const WindowRect first = tv::runner::kFirstWindowGeometry;
    // Each number is multiplied by dpi / 96. At 168 the factor is 1.75, so -30 becomes -52.5 and
    // is expected as -52; rounding down would give -53 and move the window differently on the two
    // sides of zero.
    const Case cases[] = {
        {first, 96, {10, 10, 1280, 800}},
        {first, 120, {12, 12, 1600, 1000}},
        {first, 144, {15, 15, 1920, 1200}},
        {first, 0, {10, 10, 1280, 800}},          // no answer from the system: as 96
        {first, 168, {17, 17, 2240, 1400}},       // 17.5 is cut to 17
        {first, 72, {7, 7, 960, 600}},            // 7.5 is cut to 7
        {{-10, -30, 1280, 800}, 168, {-17, -52, 2240, 1400}}, // left of and above the main monitor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(tv::runner::scaledForDpi(c.logical, c.dpi), c.expect);
    }
}

TEST(WindowGeometryTest, TheSavedPlaceWhileTheScreenHoldsItElseTheFirstPlace)
{
    struct Case {
        const char* name;
        WindowRect available;
        std::optional<WindowRect> saved;
        WindowRect expect;
    };
    // The usual window is 800 high and this screen only 768, so the expected place is the whole
    // screen, 1366 wide as well, not the usual window cut in height alone.
    const WindowRect laptop{0, 0, 1366, 768};
    const WindowRect wide{0, 0, 1920, 1080};
    // A window hanging over the edge keeps its size and moves: 1500 + 1000 passes 1920, so x
    // becomes 1920 - 1000 = 920. The last three rows fix the smallest usable saved size at 200 by
    // 150; missing either one by a single pixel drops the saved place.
    const Case cases[] = {
        {"first start on a screen that holds the usual window", wide, std::nullopt, {10, 10, 1280, 800}},
        {"first start on a screen too small for it", laptop, std::nullopt, laptop},
        {"where the user left it", wide, WindowRect{200, 120, 1000, 640}, {200, 120, 1000, 640}},
        {"on a screen that is gone, the small screen", laptop, WindowRect{3000, 100, 1000, 640}, laptop},
        {"on a screen that is gone, the wide screen", wide, WindowRect{3000, 100, 1000, 640}, {10, 10, 1280, 800}},
        {"hanging over the right edge: moved in", wide, WindowRect{1500, 100, 1000, 640}, {920, 100, 1000, 640}},
        {"larger than the screen: cut to it", laptop, WindowRect{-50, -20, 3000, 2000}, laptop},
        {"above an area that starts below a top panel", {0, 40, 1920, 1040}, WindowRect{100, 0, 800, 600}, {100, 40, 800, 600}},
        {"just large enough to grab", wide, WindowRect{100, 100, 200, 150}, {100, 100, 200, 150}},
        {"too narrow to grab", wide, WindowRect{100, 100, 199, 600}, {10, 10, 1280, 800}},
        {"too low to grab", wide, WindowRect{100, 100, 600, 149}, {10, 10, 1280, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tv::runner::initialPlacement(c.available, c.saved), c.expect);
    }
}

TEST(TitleBarRuleTest, FollowsTheAppsUseLightThemeValue)
{
    using tv::runner::TitleBar;
    struct Case {
        std::optional<std::uint32_t> value;
        TitleBar expect;
    };
    // Zero alone means dark. The row with 2 shows that other numbers count as light, and an absent
    // value asks for the title bar to be left as it is.
    const Case cases[] = {
        {0u, TitleBar::dark},
        {1u, TitleBar::light},
        {2u, TitleBar::light},
        {std::nullopt, TitleBar::keep}, // missing, or the read failed
    };
    for (const Case& c : cases) {
        // An empty optional must not be dereferenced, so the trace names that row by a word.
        SCOPED_TRACE(c.value ? std::to_string(*c.value) : "missing");
        EXPECT_EQ(tv::runner::titleBarFor(c.value), c.expect);
    }
}

} // namespace
