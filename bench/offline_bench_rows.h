#pragma once
// What the data-layer benches share: a customer row as a screen hands it over, a queue filled the
// way insertLocal fills it (one transaction for many rows, so filling is quick), a raw sqlite3
// handle with the application's pragmas, and a meter of the GUI thread's longest stall.
#include "core/offline/offline_database.h"
#include "core/offline/row_writer.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_columns.h"
#include "core/offline/sync_queue.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtCore/QVariantMap>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace tv::bench {

inline QVariantMap customerRow(const QString& business, int i)
{
    return {{"business_id", business},
            {"name", QStringLiteral("Customer %1").arg(i)},
            {"phone_number", "03001234567"},
            {"address", "Shop 12, Anarkali Bazaar, Lahore"},
            {"cached_balance", i * 1.5},
            {"is_archived", false}};
}

// The rows and their queue entries exactly as insertLocal writes them, all in one transaction.
inline void seedQueued(const QString& table, const QString& business, const QString& idPrefix, int from, int count)
{
    SqliteConnection& c = OfflineDatabase::instance().connection();
    SqliteTransaction tx(c);
    RowWriter writer(c, table);
    for (int i = from; i < from + count; ++i) {
        const QString id = idPrefix + QString::number(i);
        QVariantMap payload = customerRow(business, i);
        payload.insert(QStringLiteral("id"), id);
        QVariantMap row = payload;
        row.insert(sync_columns::kStatus, QStringLiteral("pending_create"));
        row.insert(sync_columns::kUpdated, utcNowText());
        writer.replace(row.keys(), row.values());
        SyncQueue::instance().enqueue(SyncOperation::insert, id, table, payload);
    }
    tx.commit();
}

// A second file with the application's layout, opened through the plain C API with the same
// pragmas (WAL, synchronous=FULL), or with the flush taken out when set against a connection that
// has it taken out too.
class RawFile {
public:
    enum class Flush { full, off };
    explicit RawFile(const QString& path, Flush flush = Flush::full)
    {
        OfflineDatabase::openFile(path).reset();
        sqlite3_open(path.toUtf8().constData(), &m_db);
        sqlite3_exec(m_db, flush == Flush::full ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;" : "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;",
                     nullptr, nullptr, nullptr);
    }
    ~RawFile()
    {
        for (sqlite3_stmt* s : m_statements)
            sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    RawFile(const RawFile&) = delete;
    sqlite3* db() const { return m_db; }
    void exec(const char* sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), sql); }
    sqlite3_stmt* prepare(const QByteArray& sql)
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &s, nullptr), sql.constData());
        m_statements.push_back(s);
        return s;
    }
    void step(sqlite3_stmt* s)
    {
        const int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            check(rc, sqlite3_sql(s));
        sqlite3_reset(s);
    }

private:
    void check(int rc, const char* what)
    {
        if (rc == SQLITE_OK)
            return;
        std::fprintf(stderr, "raw sqlite3 failed (%s): %s\n", what, sqlite3_errmsg(m_db));
        std::exit(2);
    }
    sqlite3* m_db = nullptr;
    std::vector<sqlite3_stmt*> m_statements;
};

// Ticks every few milliseconds on the GUI thread while it is running; the longest gap between
// two ticks is the longest time the GUI thread could not paint or take input.
class StallMeter {
public:
    explicit StallMeter(int intervalMs = 4)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, double(m_since.nsecsElapsed()) / 1e6);
            m_since.restart();
        });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_timer.start();
    }
    // The longest gap, the one still open at the end included.
    double stop()
    {
        m_longest = std::max(m_longest, double(m_since.nsecsElapsed()) / 1e6);
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    double m_longest = 0;
};

} // namespace tv::bench
