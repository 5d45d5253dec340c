#include "row_change_listener.h"

#include <QtCore/QMutex>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tvb {

namespace {
// Under a stream of commits the queue is taken at most this often, each time all that came since:
// a drain per write would cost the database as much as the writes themselves.
constexpr int kDrainGapMs = 5;
// How long taken changes may hold their pages while changes keep coming.
constexpr int kVacuumGapMs = 1000;
constexpr int kFirstRetryMs = 250;
constexpr int kLongestRetryMs = 5000;

// The oldest changes that have committed, a batch at most, found by the queue's index on seq. A
// change queued earlier but committed later than another is simply taken by a later drain.
const QByteArray kDrain = "WITH taken AS (DELETE FROM realtime.pending_changes WHERE seq IN "
                          "(SELECT seq FROM realtime.pending_changes ORDER BY seq LIMIT $1) RETURNING seq, payload) "
                          "SELECT payload FROM taken ORDER BY seq";

// Inserts reuse a page only once a vacuum has said it is free: without one the queue grows by
// every change and each drain reads all of it. The trailing pages stay: cutting them would lock
// out the writers queueing changes meanwhile.
const QByteArray kFreeTaken = "VACUUM (TRUNCATE false) realtime.pending_changes";

QMutex listenersLock;
std::vector<RowChangeListener*>& listeners()
{
    static std::vector<RowChangeListener*> all;
    return all;
}
} // namespace

RowChangeListener::RowChangeListener(QObject* parent) : QObject(parent), m_backstop(this), m_pace(this), m_retry(this)
{
    m_retry.setSingleShot(true);
    m_pace.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &RowChangeListener::reconnect);
    connect(&m_backstop, &QTimer::timeout, this, &RowChangeListener::drain);
    connect(&m_pace, &QTimer::timeout, this, &RowChangeListener::drain);
    m_sinceDrain.start();
    m_sinceVacuum.start();
    const QMutexLocker hold(&listenersLock);
    listeners().push_back(this);
}

RowChangeListener::~RowChangeListener()
{
    const QMutexLocker hold(&listenersLock);
    auto& all = listeners();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void RowChangeListener::open(const QString& conninfo)
{
    m_conninfo = conninfo;
    m_conn.open(conninfo);
}

void RowChangeListener::watch(int roundMs)
{
    m_watching = true;
    m_backstop.start(roundMs);
    drain();
}

void RowChangeListener::changesCommitted()
{
    const QMutexLocker hold(&listenersLock);
    for (RowChangeListener* l : listeners())
        l->poke();
}

void RowChangeListener::poke()
{
    // Many requests committing together make one drain.
    if (m_poked.exchange(true))
        return;
    QMetaObject::invokeMethod(this, [this] { drainSoon(); }, Qt::QueuedConnection);
}

void RowChangeListener::drainSoon()
{
    m_poked = false;
    // Already due: the changes that asked meanwhile go with that drain.
    if (m_pace.isActive())
        return;
    const qint64 since = m_sinceDrain.elapsed();
    if (since >= kDrainGapMs)
        drain();
    else
        m_pace.start(int(kDrainGapMs - since));
}

void RowChangeListener::drain()
{
    m_pace.stop();
    if (!m_watching || m_retry.isActive())
        return;
    m_sinceDrain.restart();
    try {
        const PgResult taken = m_conn.exec(kDrain, {QByteArray::number(kBatch)});
        m_failures = 0;
        m_unfreed = m_unfreed || taken.rows() > 0;
        for (int i = 0; i < taken.rows(); ++i)
            emit rowChange(taken.value(i, 0));
        // A full batch leaves more behind: the next one comes after the frames of this one went
        // out and whatever else waits on the hub's thread.
        if (taken.rows() >= kBatch)
            QMetaObject::invokeMethod(this, &RowChangeListener::drain, Qt::QueuedConnection);
        // A vacuum costs more than a drain: one a second under load, and one at the first drain
        // that finds nothing, so a quiet queue keeps no dead rows. After the hand-on, so the
        // changes taken are not held back by it.
        if (m_unfreed && (taken.rows() == 0 || m_sinceVacuum.elapsed() >= kVacuumGapMs))
            freeTaken();
    } catch (const PgError& e) {
        lost(e.message);
    }
}

void RowChangeListener::freeTaken()
{
    m_sinceVacuum.restart();
    try {
        m_conn.execScript(kFreeTaken);
        m_unfreed = false;
    } catch (const PgError&) {
        // The changes are taken and go on; a broken connection shows on the next drain.
    }
}

void RowChangeListener::lost(const QString& why)
{
    if (m_retry.isActive())
        return;
    // Said once, not on every try of a database that stays away.
    if (m_failures == 0)
        std::fprintf(stderr, "realtime: lost the row-change connection (%s); connecting again\n", qPrintable(why));
    retryLater();
}

void RowChangeListener::retryLater()
{
    m_retry.start(std::min(kLongestRetryMs, kFirstRetryMs << std::min(m_failures++, 5)));
}

void RowChangeListener::reconnect()
{
    try {
        open(m_conninfo);
    } catch (const PgError&) {
        retryLater();
        return;
    }
    // Changes queued while the connection was down wait for it; those lost with a crashed
    // database are caught up by subscribers on their next read, as after any reconnect of their own.
    drain();
    if (m_failures == 0)
        std::fprintf(stderr, "realtime: taking row changes again\n");
}

} // namespace tvb

#include "moc_row_change_listener.cpp"
