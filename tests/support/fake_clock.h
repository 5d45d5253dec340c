#pragma once
// A clock that moves only when the test says so; timers fire in due order as it advances.
#include "core/utils/clock.h"

#include <QtCore/QPointer>

#include <map>

namespace tv::test {

class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC));
    ~FakeClock() override;

    QDateTime now() const override { return m_now; }
    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> fn) override;

    // Moves time forward, firing every timer that falls due on the way, in order.
    void advance(std::chrono::milliseconds by);
    int pendingTimers() const { return int(m_timers.size()); }

private:
    struct Timer {
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> fn;
    };
    QDateTime m_now;
    std::multimap<qint64, Timer> m_timers; // due time in ms since start
    qint64 m_elapsed = 0;
};

} // namespace tv::test
