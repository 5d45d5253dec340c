/*
 * Keeps one tally for the whole process: check adds to it, and finish turns it into the summary
 * and exit code, so finish comes last.
 */
#include "smoke_check.h"

#include <cstdio>

namespace tv::smoke {

namespace {
int g_checks = 0;
int g_failed = 0;
} // namespace

bool check(bool ok, const std::string& what)
{
    ++g_checks;
    if (!ok) {
        ++g_failed;
        std::printf("FAILED: %s\n", what.c_str());
        // Flushed at once, so the line survives a crash in a later check.
        std::fflush(stdout);
    }
    return ok;
}

int finish(const char* program)
{
    if (g_failed == 0)
        std::printf("%s: all %d checks passed\n", program, g_checks);
    else
        std::printf("%s: %d of %d checks failed\n", program, g_failed, g_checks);
    std::fflush(stdout);
    return g_failed == 0 ? 0 : 1;
}

} // namespace tv::smoke
