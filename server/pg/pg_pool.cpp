#include "pg_pool.h"

namespace tvb {

PgPool::PgPool(int size, const QString& conninfo, const PgStatement& setup)
{
    for (int i = 0; i < size; ++i) {
        auto db = std::make_unique<PgConnection>();
        db->open(conninfo, setup);
        m_free.push_back(db.get());
        m_all.push_back(std::move(db));
    }
}

PgPool::~PgPool() = default;

PgPool::Lease PgPool::acquire()
{
    std::unique_lock lock(m_mutex);
    m_released.wait(lock, [this] { return !m_free.empty(); });
    PgConnection* db = m_free.back();
    m_free.pop_back();
    return Lease(*this, db);
}

void PgPool::giveBack(PgConnection* db)
{
    // Whatever a failed request left open or pending never reaches the next one.
    db->dropDeferred();
    db->dropCheck();
    if (db->inTransaction()) {
        try {
            db->exec("ROLLBACK");
        } catch (const PgError&) {
            // A broken connection reconnects on its next use.
        }
    }
    {
        const std::lock_guard lock(m_mutex);
        m_free.push_back(db);
    }
    m_released.notify_one();
}

} // namespace tvb
