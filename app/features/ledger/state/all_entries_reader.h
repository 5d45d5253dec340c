#pragma once
// The all-entries list's reads on a side reader's thread and connection: a typed letter's first
// rows never queue behind another store's long job on the database worker, and the connection
// stays warm from one keystroke to the next. A read given a `wanted` test stops as soon as it
// answers false, so a filter that was replaced gives the thread to the new one at once.
#include "core/offline/side_reader.h"

#include <functional>
#include <memory>

namespace tv {

class AppContext;
class SqliteConnection;

class AllEntriesReader : public SideReader {
public:
    explicit AllEntriesReader(AppContext& context);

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
};

} // namespace tv
