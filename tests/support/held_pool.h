#pragma once
// The global thread pool (or the one given) kept busy until the holder lets go: work started on it
// meanwhile waits in its queue, so a test sees what the app shows before that work ends however
// fast or busy the machine is. Let go before waiting for an answer that needs the pool.
#include <QtCore/QThreadPool>

#include "held_gate.h"

#include <future>

namespace tv::test {

class HeldPool : public HeldGate {
public:
    // The global pool unless told another (the reports' own pool).
    explicit HeldPool(QThreadPool* pool = QThreadPool::globalInstance())
    {
        const std::shared_future<void> gate = HeldGate::gate();
        // Every thread the pool may run takes one wait, so the next job queues behind them.
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([gate] { gate.wait(); });
    }
};

} // namespace tv::test
