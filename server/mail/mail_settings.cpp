/*
 * Works out the doubling wait between tries, capped at ten minutes.
 */
#include "mail_settings.h"

#include <algorithm>

namespace tvb {

int MailSettings::retryAfterMs(int attemptsSoFar) const
{
    constexpr qint64 kLongestWaitMs = 10 * 60 * 1000;
    const int doublings = std::clamp(attemptsSoFar - 1, 0, 20);
    // From 10000 ms, three tries give 40000 and seven give 640000, cut to 600000.
    return int(std::min<qint64>(kLongestWaitMs, qint64(retryDelayMs) << doublings));
}

} // namespace tvb
