#pragma once
// How a start that cannot go on ends: one plain message naming the reason (and the file, when a
// file is the reason), told where the user sees it, and exit code 1 — never a silent, invisible
// process.
#include <functional>
#include <string>

namespace tv::runner {

inline constexpr int kStartFailedExitCode = 1;

struct StartFailure {
    std::string reason;
    std::string file; // empty when no file is involved
};

// "Talvoro could not start: <reason>: <file>" (without the file part when there is none).
std::string startFailureText(const StartFailure& failure);

// Tells the text through `tell` (the parent console when there is one, else a message box) and
// answers the exit code.
int reportStartFailure(const StartFailure& failure, const std::function<void(const std::string&)>& tell);

} // namespace tv::runner
