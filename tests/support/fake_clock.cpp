/*
 * Holds a time that moves only through advance() and serves as the process-wide clock while it
 * lives; scheduled timers wait in a map sorted by due time, and advance() runs them on the calling
 * thread.
 */
#include "fake_clock.h"

#include <QtCore/QCoreApplication>

namespace tv::test {

FakeClock::FakeClock(QDateTime start) : m_now(std::move(start))
{
    Clock::setInstance(this);
}

FakeClock::~FakeClock()
{
    Clock::setInstance(nullptr);
}

void FakeClock::schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
{
    m_timers.emplace(m_elapsed + std::max<qint64>(0, delay.count()), Timer{context, context != nullptr, std::move(fn)});
}

void FakeClock::advance(std::chrono::milliseconds by)
{
    const qint64 target = m_elapsed + by.count();
    for (;;) {
        QCoreApplication::processEvents();
        auto it = m_timers.begin();
        if (it == m_timers.end() || it->first > target)
            break;
        // Time stands at the timer's due moment while it runs: a 100 ms timer that schedules
        // another 50 ms ahead puts it at 150, still within an advance of 200.
        m_now = m_now.addMSecs(it->first - m_elapsed);
        m_elapsed = it->first;
        Timer t = std::move(it->second);
        // Erased before it runs, since the callback may schedule or advance again.
        m_timers.erase(it);
        // A timer whose context object has been destroyed is dropped; one scheduled without a
        // context still fires.
        if (!t.hadContext || t.context)
            t.fn();
    }
    m_now = m_now.addMSecs(target - m_elapsed);
    m_elapsed = target;
    QCoreApplication::processEvents();
}

} // namespace tv::test
