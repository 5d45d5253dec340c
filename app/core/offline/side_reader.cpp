#include "side_reader.h"

#include "core/app_context.h"
#include "core/documents/report_background.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/context_alive.h"
#include "core/utils/lasting_thread_pool.h"

#include <QtCore/QHash>
#include <QtCore/QScopeGuard>
#include <QtCore/QMutex>
#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>

#include <atomic>

#include <sqlite3.h>

namespace tv {

namespace {

// One thread per name, never let go: its reads follow each other, and its connections stay on it.
QThreadPool* sideReadPool(const QString& name)
{
    static QMutex lock;
    static QHash<QString, QThreadPool*> pools;
    const QMutexLocker locked(&lock);
    QThreadPool*& pool = pools[name];
    if (!pool)
        pool = newLastingThreadPool(name, 1, -1);
    return pool;
}

// Side connections open in the process.
std::atomic<int> sideConnectionsOpen{0};

// How long a reader's end waits for its connection to close (a read of a big shop's figures
// takes a few hundred milliseconds).
constexpr int kSideCloseWaitMs = 5000;

} // namespace

// The connection is touched on the reader's thread only (its jobs follow each other there).
struct SideReader::Held {
    std::unique_ptr<SqliteConnection> conn;
    // The window's connection this one was opened beside: a file opened afresh in its place (a
    // damaged one put aside) is opened afresh here too.
    const void* beside = nullptr;
    // Whether `conn` is open, for any thread to ask.
    std::atomic<bool> open{false};

    ~Held() { close(); }
    void close()
    {
        if (conn)
            --sideConnectionsOpen;
        conn.reset();
        open = false;
    }
};

SideReader::SideReader(AppContext& context, const QString& thread, Pages pages)
    : m_context(context), m_thread(thread), m_pages(pages), m_held(std::make_shared<Held>())
{
}

SideReader::~SideReader()
{
    close();
}

void SideReader::close()
{
    // Waited for: the reader goes before the window's connection closes, and the connection that
    // closes last folds the log into the file, after the clean close took the file's stamp (the
    // next start would then check the whole file again). A read still running ends first.
    auto closed = std::make_shared<QSemaphore>();
    sideReadPool(m_thread)->start([held = m_held, closed] {
        held->close();
        closed->release();
    });
    if (!closed->tryAcquire(1, kSideCloseWaitMs))
        notice(QStringLiteral("SideReader notice: "), QStringLiteral("the connection of \"%1\" was still in use at its close").arg(m_thread));
}

void SideReader::release()
{
    // Closed where it is used, after any read still running on it.
    sideReadPool(m_thread)->start([held = m_held] { held->close(); });
}

int SideReader::connectionsOpen()
{
    return sideConnectionsOpen;
}

bool SideReader::holdsConnection() const
{
    return m_held->open;
}

QCoro::Task<SideReader::Outcome> SideReader::run(std::function<void(SqliteConnection&)> job, Wanted wanted)
{
    // Taken before the first wait: the reader may end while a read is out, the read goes on.
    AppContext& context = m_context;
    const std::shared_ptr<Held> held = m_held;
    QThreadPool* const pool = sideReadPool(m_thread);
    const auto failed = [&wanted](const std::exception& e) {
        Outcome out;
        if (wanted && !wanted())
            out.stopped = true;
        else
            out.error = QString::fromUtf8(e.what());
        return out;
    };
    try {
        const ContextAlive alive = ContextAlive::of(context);
        OfflineDatabase& database = context.service<OfflineDatabase>();
        co_await database.database();
        alive.check();
        SqliteConnection& gui = database.connection();
        if (!database.isPersistent() || gui.isMemory()) {
            job(gui);
            co_return Outcome{};
        }
        auto work = [held, path = gui.path(), beside = static_cast<const void*>(&gui), letGo = m_pages == Pages::LetGo, job = std::move(job)]() {
            if (!held->conn || held->beside != beside || held->conn->path() != path) {
                held->close();
                auto c = std::make_unique<SqliteConnection>(path);
                // The same durability as the window's connection: what it writes survives a power cut.
                c->exec("PRAGMA synchronous=FULL");
                held->conn = std::move(c);
                held->beside = beside;
                held->open = true;
                ++sideConnectionsOpen;
            }
            // Its schema and prepared statements stay either way.
            const auto pagesLetGo = qScopeGuard([&] {
                if (letGo)
                    sqlite3_db_release_memory(held->conn->raw());
            });
            job(*held->conn);
            return 0;
        };
        // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
        QCoro::Task<int> running = runInBackground(pool, std::move(work));
        co_await std::move(running);
        alive.check();
        co_return Outcome{};
    } catch (const std::exception& e) {
        co_return failed(e);
    }
}

} // namespace tv
