#pragma once
// The virtual machine's steps of the statements a connection finishes while it is counted: the
// work of a read, whatever the machine's speed.
#include "core/offline/sqlite_connection.h"

#include <sqlite3.h>

namespace tv::test {

class StepCount {
public:
    explicit StepCount(SqliteConnection& c) : m_c(c) { sqlite3_trace_v2(c.raw(), SQLITE_TRACE_PROFILE, &add, this); }
    ~StepCount() { sqlite3_trace_v2(m_c.raw(), 0, nullptr, nullptr); }
    StepCount(const StepCount&) = delete;
    qint64 steps() const { return m_steps; }

private:
    static int add(unsigned, void* self, void* statement, void*)
    {
        static_cast<StepCount*>(self)->m_steps += sqlite3_stmt_status(static_cast<sqlite3_stmt*>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }
    SqliteConnection& m_c;
    qint64 m_steps = 0;
};

} // namespace tv::test
