#pragma once
// Long database work off the GUI thread: a worker thread with its own connection to the same WAL
// file, in its own transactions. SQLite's locking (with a busy timeout) serialises its writes with
// the GUI thread's, so neither is lost. An in-memory database (the fallback when the file cannot
// be used) has no second connection: the work then runs on the GUI thread's.
#include "remote_merge.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace tv {

class OfflineDatabase;

class DatabaseWorker {
public:
    static QCoro::Task<MergeOutcome> merge(OfflineDatabase& database, RemoteRows remote);
    // Any other long job on a connection of its own.
    static QCoro::Task<int> run(OfflineDatabase& database, std::function<int(SqliteConnection&)> job);
};

} // namespace tv
