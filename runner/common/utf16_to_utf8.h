#pragma once
// The command line's UTF-16 arguments as the UTF-8 texts the application receives.
#include <string>
#include <vector>

namespace tv::runner {

// At most this many UTF-16 units of one argument are read; a pair the limit would split is left out
// whole, so a valid argument stays valid when cut.
inline constexpr std::size_t kMaxArgumentUnits = 32767;

// The text up to its terminating zero (at most kMaxArgumentUnits units) in UTF-8. A null text, an
// empty one and one that is not valid UTF-16 (an unpaired surrogate) all give the empty string:
// an argument is passed whole or not at all, never with a replacement character inside.
std::string wideToUtf8(const char16_t* text);

// The arguments after the program name, each through wideToUtf8; the count stays what it was.
std::vector<std::string> argumentsAfterProgramName(const std::vector<const char16_t*>& argv);

} // namespace tv::runner
