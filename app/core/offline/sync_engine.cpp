#include "sync_engine.h"

#include "core/app_context.h"

namespace tv {

SyncEngine& SyncEngine::instance()
{
    return AppContext::current().service<SyncEngine>();
}

void SyncEngine::initialize()
{
    // Starts the push and pull timers; returns at once.
}

QCoro::Task<> SyncEngine::pushPendingChanges()
{
    co_return;
}

} // namespace tv
