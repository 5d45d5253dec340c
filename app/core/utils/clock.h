#pragma once
// Time for the whole application: "now", delays and timers. Tests install a clock they advance by hand.
#include <QCoro/QCoroTask>
#include <QtCore/QDateTime>
#include <QtCore/QObject>

#include <chrono>
#include <functional>

namespace tv {

class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Calls fn once after the delay, unless context has been destroyed by then.
    virtual void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) = 0;

    // Resumes the caller after the delay.
    QCoro::Task<> sleep(std::chrono::milliseconds delay);

    static Clock& instance();
    // nullptr restores the system clock. The caller keeps ownership.
    static void setInstance(Clock* clock);
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;
};

namespace detail {
// Emits fired() once; what a sleeping coroutine waits on.
class ClockSignal : public QObject {
    Q_OBJECT
signals:
    void fired();
};
} // namespace detail

} // namespace tv
