/*
 * Hands out the installed clock, or else a system clock built on first use. Sleeping goes through
 * the virtual schedule(), so an installed clock controls it too.
 */
#include "clock.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QTimer>

namespace tv {

namespace {
SystemClock& systemClock()
{
    static SystemClock c;
    return c;
}
Clock*& current()
{
    static Clock* c = nullptr;
    return c;
}
} // namespace

Clock& Clock::instance()
{
    return current() ? *current() : systemClock();
}

void Clock::setInstance(Clock* clock)
{
    current() = clock;
}

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay)
{
    auto signal = std::make_unique<detail::ClockSignal>();
    auto* s = signal.get();
    // The callback must not run inside schedule(): fired() is awaited only afterwards, and an
    // earlier emission would be missed.
    schedule(delay, s, [s] { emit s->fired(); });
    co_await qCoro(s, &detail::ClockSignal::fired);
}

void SystemClock::schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn)
{
    QTimer::singleShot(delay, context, std::move(fn));
}

} // namespace tv

#include "moc_clock.cpp"
