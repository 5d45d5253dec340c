#include "database_worker.h"

#include "core/documents/report_background.h"
#include "core/utils/lasting_thread_pool.h"
#include "offline_database.h"
#include "sqlite_connection.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThreadPool>

#include <atomic>

#include <malloc.h>

namespace tv {

namespace {

// One thread: long jobs on the database follow each other, as their transactions would anyway.
QThreadPool* databaseThreadPool()
{
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("database worker"), 1);
    return pool;
}

std::unique_ptr<SqliteConnection> workerConnection(const QString& path)
{
    auto c = std::make_unique<SqliteConnection>(path);
    // The same durability as the GUI thread's connection: a merged pull survives a power cut.
    c->exec("PRAGMA synchronous=FULL");
    return c;
}

} // namespace

// Outside the anonymous namespace: g++ warns about coroutine frames of internal templates.
namespace database_worker_detail {

template <typename R>
QCoro::Task<R> onWorker(OfflineDatabase& database, std::function<R(SqliteConnection&)> job)
{
    SqliteConnection& gui = database.connection();
    if (!database.isPersistent() || gui.isMemory())
        co_return job(gui);
    const QString path = gui.path();
    auto work = [path, job = std::move(job)]() {
        QElapsedTimer took;
        took.start();
        R result = [&] {
            auto c = workerConnection(path);
            return job(*c);
        }();
        // A read of a big book leaves its pages and rows freed in this thread's heap, which would
        // otherwise stay with the process for the rest of the run. The trim walks every heap, the
        // window thread's too: after a long job, or now and then, never after each keystroke's page.
        static std::atomic<qint64> lastTrim{0};
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (took.elapsed() >= 30 || now - lastTrim.load() >= 2000) {
            lastTrim = now;
            malloc_trim(0);
        }
        return result;
    };
    R result = co_await runInBackground(databaseThreadPool(), std::move(work));
    co_return result;
}

} // namespace database_worker_detail

using database_worker_detail::onWorker;

QCoro::Task<MergeOutcome> DatabaseWorker::merge(OfflineDatabase& database, RemoteRows remote)
{
    // The rows are let go where the merge ran, so the caller's thread never frees them.
    std::function<MergeOutcome(SqliteConnection&)> job = [remote = std::move(remote)](SqliteConnection& c) mutable {
        const MergeOutcome out = mergeRemoteRows(c, remote);
        remote.rows = QJsonArray();
        remote.present.reset();
        return out;
    };
    MergeOutcome out = co_await onWorker<MergeOutcome>(database, std::move(job));
    co_return out;
}

QCoro::Task<int> DatabaseWorker::run(OfflineDatabase& database, std::function<int(SqliteConnection&)> job)
{
    const int out = co_await onWorker<int>(database, std::move(job));
    co_return out;
}

} // namespace tv
