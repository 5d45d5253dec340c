// A start that cannot go on: one message naming the reason and the file, and exit code 1.
#include "common/start_failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tv::runner::StartFailure;

// Each row lists the reason, the file and the full text expected from them. The third row's file
// is empty: the text then stops after the reason, with no colon and space left hanging.
TEST(StartFailureTest, ToldOnceNamingTheFileAndEndsWithOne)
{
    struct Case {
        StartFailure failure;
        std::string expectText;
    };
    const Case cases[] = {
        {{"the application library is missing", "/opt/talvoro/data/libapp.so"},
         "Talvoro could not start: the application library is missing: /opt/talvoro/data/libapp.so"},
        {{"the data folder is missing", R"(C:\Program Files\Talvoro\data)"},
         R"(Talvoro could not start: the data folder is missing: C:\Program Files\Talvoro\data)"},
        {{"cannot open the window: no display", ""}, "Talvoro could not start: cannot open the window: no display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectText);
        std::vector<std::string> told;
        // The callback appends instead of assigning, so a message told twice would leave two
        // elements and fail the comparison below.
        EXPECT_EQ(tv::runner::reportStartFailure(c.failure, [&told](const std::string& text) { told.push_back(text); }), 1);
        EXPECT_EQ(told, std::vector<std::string>{c.expectText});
    }
}

TEST(StartFailureTest, NobodyToTellStillEndsWithOne)
{
    // A null callback is a legal argument: the telling is skipped and the exit code is still 1.
    EXPECT_EQ(tv::runner::reportStartFailure({"the application library is missing", "data/libapp.so"}, nullptr), 1);
}

} // namespace
