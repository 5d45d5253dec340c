/*
 * Holds one process-wide error handler: a later set replaces the earlier one, and an empty
 * function removes it.
 */
#include "error_sink.h"

namespace tv::error_sink {

namespace {
Handler& handler()
{
    static Handler h;
    return h;
}
} // namespace

void setFrameworkErrorHandler(Handler h)
{
    handler() = std::move(h);
}

bool reportFrameworkError(const QString& what)
{
    if (!handler())
        return false;
    handler()(what);
    return true;
}

} // namespace tv::error_sink
