#pragma once
// The all-entries list's reads on a thread and a connection of their own: a typed letter's first
// rows never queue behind another store's long job on the database worker, and the connection
// keeps its pages, its schema and its prepared statements from one keystroke to the next (a
// connection opened per job starts each read cold). A read given a `wanted` test stops as soon as
// it answers false, so a filter that was replaced gives the thread to the new one at once.
#include <QtCore/QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tv {

class AppContext;
class SqliteConnection;

class AllEntriesReader {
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

    explicit AllEntriesReader(AppContext& context);
    ~AllEntriesReader();
    AllEntriesReader(const AllEntriesReader&) = delete;

    // Runs `job` on the reader's connection; a failure once `wanted` answers false is a stop, not
    // an error. An in-memory database (the fallback when the file cannot be used) has no second
    // connection: the job then runs on the window's.
    QCoro::Task<Outcome> run(std::function<void(SqliteConnection&)> job, Wanted wanted = {});
    // Lets go of the connection and its pages (a list nobody shows holds no cache).
    void release();

    // While one lives, a read on the connection stops with an SqliteError as soon as `wanted`
    // answers false. Made and ended inside the read's transaction, so its rollback runs unasked.
    // `what` names the read for the tests' hook.
    class StopWhenUnwanted {
    public:
        StopWhenUnwanted(SqliteConnection& c, Wanted wanted, const char* what = "");
        ~StopWhenUnwanted();
        StopWhenUnwanted(const StopWhenUnwanted&) = delete;
        // Whether a read stopped for it.
        bool stopped() const { return m_stopped; }

    private:
        static int check(void* self);
        SqliteConnection& m_conn;
        Wanted m_wanted;
        const char* m_what;
        std::shared_ptr<const std::function<void(const char*, const Wanted&)>> m_hook;
        bool m_stopped = false;
    };
    // For tests: called on the reader's thread at each check of a read that may stop, with the
    // read's name and its test; a hook that waits there holds the read in the middle of its SQL.
    // None to end it.
    static void setCheckHook(std::function<void(const char* what, const Wanted& wanted)> hook);

private:
    struct Held;
    AppContext& m_context;
    std::shared_ptr<Held> m_held;
};

} // namespace tv
