#pragma once
// A fixed set of database connections shared by the request workers: a request borrows one for
// as long as it runs and gives it back, broken or not (a broken one reconnects on its next use).
#include "pg_connection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace tvb {

class PgPool {
public:
    // Opens every connection, each with the session setup; throws PgError when one cannot open.
    PgPool(int size, const QString& conninfo, const PgStatement& setup = {});
    ~PgPool();
    PgPool(const PgPool&) = delete;

    class Lease {
    public:
        Lease(PgPool& pool, PgConnection* db) : m_pool(&pool), m_db(db) {}
        Lease(Lease&& o) noexcept : m_pool(o.m_pool), m_db(std::exchange(o.m_db, nullptr)) {}
        Lease(const Lease&) = delete;
        ~Lease()
        {
            if (m_db)
                m_pool->giveBack(m_db);
        }
        PgConnection& db() const { return *m_db; }

    private:
        PgPool* m_pool;
        PgConnection* m_db;
    };

    // Waits until a connection is free.
    Lease acquire();
    int size() const { return int(m_all.size()); }

private:
    void giveBack(PgConnection* db);

    std::vector<std::unique_ptr<PgConnection>> m_all;
    std::vector<PgConnection*> m_free;
    std::mutex m_mutex;
    std::condition_variable m_released;
};

} // namespace tvb
