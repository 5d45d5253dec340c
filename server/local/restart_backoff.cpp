#include "restart_backoff.h"

#include <algorithm>

namespace tvb {

std::chrono::seconds RestartBackoff::next(std::chrono::milliseconds upFor)
{
    if (upFor >= kSettled)
        m_endsInARow = 0;
    // Past the longest wait the doubling stops, so the count never overflows.
    const std::chrono::seconds wait = std::min(kFirst * (1 << std::min(m_endsInARow, 16)), kLongest);
    if (wait < kLongest)
        ++m_endsInARow;
    return wait;
}

} // namespace tvb
