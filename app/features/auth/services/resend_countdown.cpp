/*
 * Counts down with single ticks, each scheduling the next while seconds remain. start() and stop()
 * both raise the generation, which disarms a tick already scheduled.
 */
#include "resend_countdown.h"

#include "core/utils/clock.h"

namespace tv {

using namespace std::chrono_literals;

ResendCountdown::ResendCountdown(QObject* parent) : QObject(parent) {}

// Reports the starting value at once: start(2) emits 2, then 1 and 0 a second apart. Zero or a
// negative number emits 0 and schedules nothing.
void ResendCountdown::start(int seconds)
{
    ++m_generation;
    m_secondsLeft = std::max(0, seconds);
    m_running = m_secondsLeft > 0;
    emit ticked(m_secondsLeft);
    if (m_running)
        scheduleTick();
}

// Emits nothing and leaves the remaining seconds readable.
void ResendCountdown::stop()
{
    ++m_generation;
    m_running = false;
}

void ResendCountdown::scheduleTick()
{
    // The clock drops the tick once this object is gone.
    Clock::instance().schedule(1s, this, [this, generation = m_generation] {
        if (generation != m_generation || !m_running)
            return;
        m_secondsLeft = std::max(0, m_secondsLeft - 1);
        // Updated before the signal, so a slot that receives 0 already sees isRunning() as false.
        m_running = m_secondsLeft > 0;
        emit ticked(m_secondsLeft);
        if (m_running)
            scheduleTick();
    });
}

} // namespace tv

#include "moc_resend_countdown.cpp"
