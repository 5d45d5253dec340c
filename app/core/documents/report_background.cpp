/*
 * Hands out one shared report pool, made on the first call.
 */
#include "report_background.h"

#include "core/utils/lasting_thread_pool.h"

namespace tv {

QThreadPool* reportThreadPool()
{
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("reports"), 1, -1);
    return pool;
}

} // namespace tv
