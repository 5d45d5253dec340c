#pragma once
// The current counter's queue pushed until it is empty, as a test waits for a fault-free way to
// the server, and what still waits when it does not empty, for the failure message.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/utils/async.h"
#include "support/test_app.h"

#include <string>

namespace tv::test {

// true once the queue is empty; false when it stops getting shorter for the wait limit. A queue
// of a counter that worked offline for long holds thousands of changes, sent a run at a time.
inline bool drainQueue()
{
    int left = SyncEngine::instance().unsyncedCount();
    for (;;) {
        const bool empty = waitUntil([] {
            if (SyncEngine::instance().unsyncedCount() == 0)
                return true;
            startDetached(SyncEngine::instance().pushPendingChanges());
            waitUntil([] { return false; }, std::chrono::milliseconds(200));
            return SyncEngine::instance().unsyncedCount() == 0;
        });
        if (empty)
            return true;
        const int now = SyncEngine::instance().unsyncedCount();
        if (now >= left)
            return false;
        left = now;
    }
}

// Each waiting change: its table, operation, status and the error it last met.
inline std::string waitingChanges()
{
    return OfflineDatabase::instance()
        .connection()
        .scalar("SELECT group_concat(table_name || ' ' || record_id || ' #' || id || ' ' || operation || ' ' || status || ': ' || coalesce(error_message, ''), '; ') FROM _sync_queue")
        .toString()
        .toStdString();
}

} // namespace tv::test
