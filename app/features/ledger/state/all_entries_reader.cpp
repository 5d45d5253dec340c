#include "all_entries_reader.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/context_alive.h"
#include "core/utils/lasting_thread_pool.h"
#include "core/utils/notice_log.h"

#include <QtCore/QMutex>
#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>

#include <sqlite3.h>

namespace tv {

namespace {

// One thread, never let go: its reads follow each other, and the connection stays on it.
QThreadPool* allEntriesReadPool()
{
    static QThreadPool* pool = newLastingThreadPool(QStringLiteral("all-entries list"), 1, -1);
    return pool;
}

using CheckHook = std::function<void(const char*, const AllEntriesReader::Wanted&)>;

QMutex& allEntriesCheckHookLock()
{
    static QMutex lock;
    return lock;
}

std::shared_ptr<const CheckHook>& allEntriesCheckHook()
{
    static std::shared_ptr<const CheckHook> hook;
    return hook;
}

// SQLite asks every this many steps of a statement whether to go on: a few microseconds apart.
constexpr int kStopCheckSteps = 1000;

// How long the list's end waits for its connection to close (a read of a common text's figures
// takes a few hundred milliseconds on a big shop).
constexpr int kCloseWaitMs = 5000;

} // namespace

// Touched on the reader's thread only (its jobs follow each other there).
struct AllEntriesReader::Held {
    std::unique_ptr<SqliteConnection> conn;
    // The window's connection this one was opened beside: a file opened afresh in its place (a
    // damaged one put aside) is opened afresh here too.
    const void* beside = nullptr;
};

AllEntriesReader::AllEntriesReader(AppContext& context) : m_context(context), m_held(std::make_shared<Held>()) {}

AllEntriesReader::~AllEntriesReader()
{
    // Waited for: the list goes before the window's connection closes, and the connection that
    // closes last folds the log into the file, after the clean close took the file's stamp (the
    // next start would then check the whole file again). A read still running ends first.
    auto closed = std::make_shared<QSemaphore>();
    allEntriesReadPool()->start([held = m_held, closed] {
        held->conn.reset();
        closed->release();
    });
    if (!closed->tryAcquire(1, kCloseWaitMs))
        notice(QStringLiteral("AllEntriesReader notice: "), QStringLiteral("the list's connection was still in use at its close"));
}

void AllEntriesReader::release()
{
    // Closed where it is used, after any read still running on it.
    allEntriesReadPool()->start([held = m_held] { held->conn.reset(); });
}

QCoro::Task<AllEntriesReader::Outcome> AllEntriesReader::run(std::function<void(SqliteConnection&)> job, Wanted wanted)
{
    const auto failed = [&wanted](const std::exception& e) {
        Outcome out;
        if (wanted && !wanted())
            out.stopped = true;
        else
            out.error = QString::fromUtf8(e.what());
        return out;
    };
    try {
        const ContextAlive alive = ContextAlive::of(m_context);
        OfflineDatabase& database = m_context.service<OfflineDatabase>();
        co_await database.database();
        alive.check();
        SqliteConnection& gui = database.connection();
        if (!database.isPersistent() || gui.isMemory()) {
            job(gui);
            co_return Outcome{};
        }
        auto work = [held = m_held, path = gui.path(), beside = static_cast<const void*>(&gui), job = std::move(job)]() {
            if (!held->conn || held->beside != beside || held->conn->path() != path) {
                held->conn.reset();
                auto c = std::make_unique<SqliteConnection>(path);
                // The same durability as the window's connection: the decisions it writes survive a power cut.
                c->exec("PRAGMA synchronous=FULL");
                held->conn = std::move(c);
                held->beside = beside;
            }
            job(*held->conn);
            return 0;
        };
        // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
        QCoro::Task<int> running = runInBackground(allEntriesReadPool(), std::move(work));
        co_await std::move(running);
        alive.check();
        co_return Outcome{};
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

void AllEntriesReader::setCheckHook(std::function<void(const char* what, const Wanted& wanted)> hook)
{
    const QMutexLocker locked(&allEntriesCheckHookLock());
    allEntriesCheckHook() = hook ? std::make_shared<const CheckHook>(std::move(hook)) : nullptr;
}

AllEntriesReader::StopWhenUnwanted::StopWhenUnwanted(SqliteConnection& c, Wanted wanted, const char* what)
    : m_conn(c), m_wanted(std::move(wanted)), m_what(what)
{
    {
        const QMutexLocker locked(&allEntriesCheckHookLock());
        m_hook = allEntriesCheckHook();
    }
    if (m_wanted)
        sqlite3_progress_handler(m_conn.raw(), kStopCheckSteps, &StopWhenUnwanted::check, this);
}

AllEntriesReader::StopWhenUnwanted::~StopWhenUnwanted()
{
    if (m_wanted)
        sqlite3_progress_handler(m_conn.raw(), 0, nullptr, nullptr);
}

int AllEntriesReader::StopWhenUnwanted::check(void* self)
{
    auto* stop = static_cast<StopWhenUnwanted*>(self);
    if (stop->m_hook && !stop->m_stopped)
        (*stop->m_hook)(stop->m_what, stop->m_wanted);
    if (!stop->m_stopped && !stop->m_wanted())
        stop->m_stopped = true;
    return stop->m_stopped ? 1 : 0;
}

} // namespace tv
