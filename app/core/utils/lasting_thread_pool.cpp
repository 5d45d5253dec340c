/*
 * Creates thread pools that are never deleted and records each in one mutex-guarded list. Creating
 * the first pool also registers a routine that QCoreApplication runs as it is torn down, which
 * waits for the recorded pools within a fixed limit. The same wait can be called directly.
 */
#include "lasting_thread_pool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QThreadPool>

namespace tv {

namespace {

struct LastingPools {
    QMutex lock;
    QList<QThreadPool*> pools;
};

LastingPools& lastingPools()
{
    // Never destroyed either: a pool may be asked for from a thread while the process ends.
    static auto* all = new LastingPools;
    return *all;
}

constexpr std::chrono::seconds kFinishAtExit{10};

} // namespace

QThreadPool* newLastingThreadPool(const QString& name, int maxThreads, int expiryMs)
{
    auto* pool = new QThreadPool;
    pool->setObjectName(name);
    pool->setMaxThreadCount(maxThreads);
    pool->setExpiryTimeout(expiryMs);
    LastingPools& all = lastingPools();
    QMutexLocker locker(&all.lock);
    if (all.pools.isEmpty())
        qAddPostRoutine([] { waitForLastingThreadPools(kFinishAtExit); });
    all.pools.append(pool);
    return pool;
}

bool waitForLastingThreadPools(std::chrono::milliseconds limit)
{
    LastingPools& all = lastingPools();
    QList<QThreadPool*> pools;
    {
        QMutexLocker locker(&all.lock);
        // Waiting on a copy leaves the lock free, so a running task can still create a pool
        // meanwhile; that pool is not waited for here.
        pools = all.pools;
    }
    // One deadline serves all pools: with a limit of 10 s, if the first takes 4 s, the second gets
    // at most 6 s.
    const QDeadlineTimer deadline(limit);
    bool done = true;
    for (QThreadPool* pool : pools)
        done = pool->waitForDone(int(std::max<qint64>(0, deadline.remainingTime()))) && done;
    return done;
}

} // namespace tv
