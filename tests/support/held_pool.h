#pragma once
// The global thread pool kept busy until the holder lets go: work started on it meanwhile waits in
// its queue, so a test sees what the app shows before that work ends however fast or busy the
// machine is. Let go before waiting for an answer that needs the pool.
#include <QtCore/QThreadPool>

#include <future>

namespace tv::test {

class HeldPool {
public:
    HeldPool()
    {
        std::shared_future<void> gate = m_gate.get_future().share();
        // Every thread the pool may run takes one wait, so the next job queues behind them.
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i)
            pool->start([gate] { gate.wait(); });
    }
    ~HeldPool() { release(); }
    HeldPool(const HeldPool&) = delete;
    HeldPool& operator=(const HeldPool&) = delete;

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_gate.set_value();
    }

private:
    std::promise<void> m_gate;
    bool m_released = false;
};

} // namespace tv::test
