#include "database_worker.h"

#include "core/documents/report_background.h"
#include "core/utils/lasting_thread_pool.h"
#include "offline_database.h"
#include "sqlite_connection.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <sqlite3.h>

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

int workerSchemaVersion(SqliteConnection& c)
{
    return c.scalar("PRAGMA schema_version").toInt();
}

// The worker's open connections, one per open database (keyed by the database's own key, never
// used again once that database let go of it). A job takes its database's connection for its run
// and gives it back after; a database closing or replacing its file closes it first.
class WorkerConnections {
public:
    std::unique_ptr<SqliteConnection> take(quint64 key, const QString& path)
    {
        std::unique_ptr<SqliteConnection> c;
        int schema = 0;
        {
            std::lock_guard lock(m_lock);
            if (const auto it = m_idle.find(key); it != m_idle.end()) {
                if (it->second.c->path() == path) {
                    c = std::move(it->second.c);
                    schema = it->second.schema;
                }
                m_idle.erase(it);
            }
            m_busy.insert(key);
        }
        try {
            if (!c)
                return workerConnection(path);
            // Another connection changed the layout since (a table made, a column added): the
            // column lists kept here describe the old one. Statements prepare themselves again.
            if (workerSchemaVersion(*c) != schema)
                c->forgetLayout();
            return c;
        } catch (...) {
            giveBack(key, nullptr);
            throw;
        }
    }

    void giveBack(quint64 key, std::unique_ptr<SqliteConnection> c)
    {
        // A job that left its transaction open (an exception between a BEGIN and its end) hands
        // on a connection holding the file's write lock: closed, it rolls back.
        const bool clean = c && sqlite3_get_autocommit(c->raw()) != 0;
        int schema = 0;
        if (clean) {
            // Kept between jobs for its schema and its prepared statements, not its pages: a long
            // read (the home's figures) would otherwise hold its page cache for the rest of the run.
            sqlite3_db_release_memory(c->raw());
            try {
                schema = workerSchemaVersion(*c);
            } catch (const SqliteError&) {
                c.reset();
            }
        }
        std::unique_lock lock(m_lock);
        m_busy.erase(key);
        if (clean && c && !m_closed.contains(key))
            m_idle[key] = Idle{std::move(c), schema};
        // Closed before the job counts as ended: a waiting close() then finds the file let go.
        c.reset();
        lock.unlock();
        m_ended.notify_all();
    }

    void close(quint64 key)
    {
        std::unique_lock lock(m_lock);
        m_closed.insert(key);
        m_ended.wait(lock, [&] { return !m_busy.contains(key); });
        m_idle.erase(key);
    }

private:
    struct Idle {
        std::unique_ptr<SqliteConnection> c;
        int schema = 0;
    };
    std::mutex m_lock;
    std::condition_variable m_ended;
    std::unordered_map<quint64, Idle> m_idle;
    std::unordered_set<quint64> m_busy;
    // Keys of databases that let go: a job still queued for one opens a connection of its own.
    std::unordered_set<quint64> m_closed;
};

WorkerConnections& workerConnections()
{
    // Never destroyed: a job may still end on the worker while the process exits.
    static auto* all = new WorkerConnections;
    return *all;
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
    const quint64 key = database.workerKey();
    auto work = [path, key, job = std::move(job)]() {
        QElapsedTimer took;
        took.start();
        R result = [&] {
            WorkerConnections& connections = workerConnections();
            std::unique_ptr<SqliteConnection> c = connections.take(key, path);
            try {
                R out = job(*c);
                connections.giveBack(key, std::move(c));
                return out;
            } catch (...) {
                connections.giveBack(key, std::move(c));
                throw;
            }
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

void DatabaseWorker::closeConnection(quint64 databaseKey)
{
    workerConnections().close(databaseKey);
}

} // namespace tv
