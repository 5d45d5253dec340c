#pragma once
// How long the launcher waits before it starts the shop server again: a second after an end,
// twice as long each time it ends again soon after, at most half a minute; a server that stayed
// up a while starts the count afresh, so a crash a day costs a second, a crash loop no CPU.
#include <chrono>

namespace tvb {

class RestartBackoff {
public:
    static constexpr std::chrono::seconds kFirst{1};
    static constexpr std::chrono::seconds kLongest{30};
    static constexpr std::chrono::seconds kSettled{60};

    // The wait before the next start, after a server that had been up for upFor ended (a start
    // that failed was up for no time).
    std::chrono::seconds next(std::chrono::milliseconds upFor);

private:
    int m_endsInARow = 0;
};

} // namespace tvb
