#pragma once
// Reads of the local books on a thread and a connection of their own, beside the window's and the
// database worker's: a screen's read never queues behind another store's long job on the worker,
// and the connection keeps its pages, its schema and its prepared statements from one read to the
// next (a connection opened per job starts each read cold). A screen nobody shows lets its
// connection go; the reader's end closes it before the window's connection closes.
#include "core/providers/query_outcome.h"
#include "core/utils/notice_log.h"

#include <QtCore/QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

class SideReader {
public:
    // Whether the read is still wanted; asked on the reader's thread while it runs.
    using Wanted = std::function<bool()>;
    struct Outcome {
        // The read stopped because it was no longer wanted: nothing of it may be shown.
        bool stopped = false;
        // Why it failed; none when it ran to its end (or stopped).
        std::optional<QString> error;
        bool ok() const { return !stopped && !error; }
    };

    // Whether the connection keeps the pages it read for the next read (a list typed into, read
    // again at each keystroke), or lets them go after each one (a screen read now and then, whose
    // pages would otherwise stay with the process while it is shown).
    enum class Pages { Kept, LetGo };

    // `thread` names the thread the reads run on; readers of one name share it, each with a
    // connection of its own.
    SideReader(AppContext& context, const QString& thread, Pages pages = Pages::Kept);
    ~SideReader();
    SideReader(const SideReader&) = delete;
    SideReader& operator=(const SideReader&) = delete;

    // Runs `job` on the reader's connection; a failure once `wanted` answers false is a stop, not
    // an error. An in-memory database (the fallback when the file cannot be used) has no second
    // connection: the job then runs on the window's.
    QCoro::Task<Outcome> run(std::function<void(SqliteConnection&)> job, Wanted wanted = {});
    // Lets go of the connection and its pages (a screen nobody shows holds no cache), after any
    // read still running on it.
    void release();
    // Closes the connection now, waiting for a read still running on it to end first: what owns
    // the reader calls it as it ends, when a read still out could keep the reader alive past the
    // window's connection. A later read opens it again.
    void close();
    // Whether the reader holds a connection open now.
    bool holdsConnection() const;
    // For tests: how many side connections of any reader are open in the process now.
    static int connectionsOpen();

private:
    struct Held;
    AppContext& m_context;
    QString m_thread;
    Pages m_pages;
    std::shared_ptr<Held> m_held;
};

// Outside an anonymous namespace: g++ warns about coroutine frames of internal templates.
namespace side_read {

// One read on a side reader; a failure comes back as the outcome's error, "<failure>: <why>",
// logged under `what`. A read stopped for a newer one answers nothing and logs nothing: its
// asker has moved on.
template <typename T>
QCoro::Task<QueryOutcome<T>> onSide(SideReader& reader, QString what, QString failure, std::function<T(SqliteConnection&)> read,
                                    SideReader::Wanted wanted = {})
{
    auto answer = std::make_shared<std::optional<T>>();
    std::function<void(SqliteConnection&)> job = [read = std::move(read), answer](SqliteConnection& c) { answer->emplace(read(c)); };
    // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
    QCoro::Task<SideReader::Outcome> running = reader.run(std::move(job), std::move(wanted));
    const SideReader::Outcome outcome = co_await std::move(running);
    if (outcome.stopped)
        co_return QueryOutcome<T>{std::nullopt, failure};
    if (outcome.error) {
        notice(what + QStringLiteral(" error: "), *outcome.error);
        co_return QueryOutcome<T>{std::nullopt, failure + QStringLiteral(": ") + *outcome.error};
    }
    co_return QueryOutcome<T>{std::move(*answer), {}};
}

} // namespace side_read

} // namespace tv
