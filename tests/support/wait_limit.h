#pragma once
// How long a test waits for a condition before it fails. A wait ends as soon as its condition
// holds, so the limit costs a passing test nothing; it is sized for a busy two-core machine
// (a push through the real backend beside a full test run), not for a quiet one.
#include <chrono>

namespace tv::test {

inline constexpr std::chrono::milliseconds kWaitLimit = std::chrono::seconds(30);

} // namespace tv::test
