/*
 * Breaks off a running SQLite statement once its result is no longer wanted. A guard object
 * registers itself as the connection's progress handler, and the callback asks the guard's test as
 * the statement runs. The test hook is shared under a lock.
 */
#include "all_entries_reader.h"

#include "core/offline/sqlite_connection.h"

#include <QtCore/QMutex>

#include <sqlite3.h>

namespace tv {

namespace {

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

} // namespace

AllEntriesReader::AllEntriesReader(AppContext& context) : SideReader(context, QStringLiteral("all-entries list")) {}

void AllEntriesReader::setCheckHook(std::function<void(const char* what, const Wanted& wanted)> hook)
{
    const QMutexLocker locked(&allEntriesCheckHookLock());
    allEntriesCheckHook() = hook ? std::make_shared<const CheckHook>(std::move(hook)) : nullptr;
}

AllEntriesReader::StopWhenUnwanted::StopWhenUnwanted(SqliteConnection& c, Wanted wanted, const char* what)
    : m_conn(c), m_wanted(std::move(wanted)), m_what(what)
{
    {
        // Locked only for the copy: the shared pointer keeps this hook alive if another is set
        // during the read.
        const QMutexLocker locked(&allEntriesCheckHookLock());
        m_hook = allEntriesCheckHook();
    }
    if (m_wanted)
        sqlite3_progress_handler(m_conn.raw(), kStopCheckSteps, &StopWhenUnwanted::check, this);
}

AllEntriesReader::StopWhenUnwanted::~StopWhenUnwanted()
{
    // The handler holds a pointer to this object, so it must go before the object does.
    if (m_wanted)
        sqlite3_progress_handler(m_conn.raw(), 0, nullptr, nullptr);
}

int AllEntriesReader::StopWhenUnwanted::check(void* self)
{
    auto* stop = static_cast<StopWhenUnwanted*>(self);
    if (stop->m_hook && !stop->m_stopped)
        (*stop->m_hook)(stop->m_what, stop->m_wanted);
    // Once false, the answer sticks: later statements under this guard stop too, without asking
    // again.
    if (!stop->m_stopped && !stop->m_wanted())
        stop->m_stopped = true;
    // Nonzero makes SQLite interrupt the statement.
    return stop->m_stopped ? 1 : 0;
}

} // namespace tv
