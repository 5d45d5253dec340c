#pragma once
// The database worker kept busy until the holder lets go: reads asked meanwhile wait behind it (the
// worker takes its jobs in turn), so a test sees what a screen shows before their answer however
// fast or busy the machine is. Let go before waiting for an answer.
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/utils/async.h"

#include <functional>
#include "held_gate.h"

#include <future>

namespace tv::test {

class HeldWorker : public HeldGate {
public:
    explicit HeldWorker(OfflineDatabase& database)
    {
        const std::shared_future<void> gate = HeldGate::gate();
        std::function<int(SqliteConnection&)> job = [gate](SqliteConnection&) {
            gate.wait();
            return 0;
        };
        startDetached(DatabaseWorker::run(database, std::move(job)));
    }
};

} // namespace tv::test
