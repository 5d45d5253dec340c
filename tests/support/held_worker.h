#pragma once
// The database worker kept busy until the holder lets go: reads asked meanwhile wait behind it (the
// worker takes its jobs in turn), so a test sees what a screen shows before their answer however
// fast or busy the machine is. Let go before waiting for an answer.
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/utils/async.h"

#include <functional>
#include <future>

namespace tv::test {

class HeldWorker {
public:
    explicit HeldWorker(OfflineDatabase& database)
    {
        std::shared_future<void> gate = m_gate.get_future().share();
        std::function<int(SqliteConnection&)> job = [gate](SqliteConnection&) {
            gate.wait();
            return 0;
        };
        startDetached(DatabaseWorker::run(database, std::move(job)));
    }
    ~HeldWorker() { release(); }
    HeldWorker(const HeldWorker&) = delete;
    HeldWorker& operator=(const HeldWorker&) = delete;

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
