#include "row_change_listener.h"

#include <QtCore/QSocketNotifier>
#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>

namespace tvb {

namespace {
constexpr int kHealthCheckMs = 10000;
constexpr int kFirstRetryMs = 250;
constexpr int kLongestRetryMs = 5000;
} // namespace

RowChangeListener::RowChangeListener(QObject* parent) : QObject(parent), m_retry(this), m_health(this)
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &RowChangeListener::reconnect);
    // A connection whose peer vanished without a word shows it only when used.
    connect(&m_health, &QTimer::timeout, this, &RowChangeListener::probe);
}

RowChangeListener::~RowChangeListener()
{
    delete m_notifier;
}

void RowChangeListener::open(const QString& conninfo)
{
    m_conninfo = conninfo;
    m_conn.open(conninfo);
    m_conn.exec("LISTEN tv_row_changes");
}

void RowChangeListener::watch()
{
    listen();
    m_health.start(kHealthCheckMs);
}

void RowChangeListener::listen()
{
    delete m_notifier;
    m_notifier = new QSocketNotifier(PQsocket(m_conn.raw()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RowChangeListener::drain);
    // Anything that arrived before the notifier existed.
    drain();
}

void RowChangeListener::drain()
{
    PGconn* c = m_conn.raw();
    if (!c || !PQconsumeInput(c)) {
        lost(c ? QString::fromUtf8(PQerrorMessage(c)).trimmed() : QString());
        return;
    }
    while (PGnotify* n = PQnotifies(c)) {
        const QByteArray payload(n->extra);
        PQfreemem(n);
        emit rowChange(payload);
    }
    if (PQstatus(c) != CONNECTION_OK)
        lost(QString::fromUtf8(PQerrorMessage(c)).trimmed());
}

void RowChangeListener::probe()
{
    if (!m_notifier)
        return;
    try {
        m_conn.exec("SELECT 1");
    } catch (const PgError& e) {
        lost(e.message);
        return;
    }
    drain();
}

void RowChangeListener::lost(const QString& why)
{
    if (!m_notifier)
        return;
    // The notifier watches the connection's socket, which reconnecting closes; it may be the
    // sender of the signal being handled, so it goes once control is back in the event loop.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    std::fprintf(stderr, "realtime: lost the row-change connection (%s); connecting again\n", qPrintable(why));
    m_failures = 0;
    m_retry.start(kFirstRetryMs);
}

void RowChangeListener::reconnect()
{
    try {
        open(m_conninfo);
    } catch (const PgError&) {
        m_retry.start(std::min(kLongestRetryMs, kFirstRetryMs << std::min(++m_failures, 5)));
        return;
    }
    // Changes made while the connection was down were not heard; subscribers catch up on their
    // next read, as after any reconnect of their own.
    std::fprintf(stderr, "realtime: listening for row changes again\n");
    listen();
}

} // namespace tvb

#include "moc_row_change_listener.cpp"
