#pragma once
// The smoke programs' one way to check: each failed check is printed with its name, and the
// program's exit code says whether any failed.
#include <string>

namespace tv::smoke {

// Counts and prints a failure; answers `ok`.
bool check(bool ok, const std::string& what);
// "<program>: all N checks passed" or the number that failed; the exit code (0 when none).
int finish(const char* program);

} // namespace tv::smoke
