#pragma once
// What a holder of the app's background threads shares: a gate its waiting jobs wait on until the
// holder lets go (at the latest when it goes).
#include <future>

namespace tv::test {

class HeldGate {
public:
    ~HeldGate() { release(); }
    HeldGate(const HeldGate&) = delete;
    HeldGate& operator=(const HeldGate&) = delete;

    void release()
    {
        if (m_released)
            return;
        m_released = true;
        m_gate.set_value();
    }

protected:
    HeldGate() = default;
    // Waited on by the jobs that hold the threads.
    std::shared_future<void> gate() { return m_future; }

private:
    std::promise<void> m_gate;
    std::shared_future<void> m_future = m_gate.get_future().share();
    bool m_released = false;
};

} // namespace tv::test
