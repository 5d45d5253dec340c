/*
 * Ties waiting work to an application context through a weak token, which check() tests on
 * resuming.
 */
#include "context_alive.h"

#include "core/app_context.h"

#include <stdexcept>

namespace tv {

ContextAlive ContextAlive::take()
{
    ContextAlive alive;
    // Without a current context the token stays empty, so check() never throws.
    if (AppContext::hasCurrent())
        alive.m_token = AppContext::current().aliveToken();
    return alive;
}

ContextAlive ContextAlive::of(const AppContext& context)
{
    ContextAlive alive;
    alive.m_token = context.aliveToken();
    return alive;
}

void ContextAlive::check() const
{
    if (gone())
        throw std::runtime_error("the application context was closed");
}

} // namespace tv
