#pragma once
// A push of one record bounded by its caller's time limit, for callers that must know the
// backend's answer but may not wait longer than they always have.
#include "sync_engine.h"

#include <chrono>

namespace tv {

// The backend's answer on the record's waiting change; without one within the limit, the answer
// is "unreachable": the change stays queued and its push goes on.
QCoro::Task<SyncEngine::Outcome> pushWithin(QString table, QString recordId, std::chrono::milliseconds limit);

} // namespace tv
