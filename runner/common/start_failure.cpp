/*
 * Builds the message for a start that cannot go on, hands it to the caller's tell function and
 * returns the exit code.
 */
#include "start_failure.h"

namespace tv::runner {

std::string startFailureText(const StartFailure& failure)
{
    std::string text = "Talvoro could not start: " + failure.reason;
    if (!failure.file.empty())
        text += ": " + failure.file;
    return text;
}

int reportStartFailure(const StartFailure& failure, const std::function<void(const std::string&)>& tell)
{
    // An empty tell is skipped; the exit code is returned all the same.
    if (tell)
        tell(startFailureText(failure));
    return kStartFailedExitCode;
}

} // namespace tv::runner
