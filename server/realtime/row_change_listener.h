#pragma once
// The connection that takes every row change the tables announce out of their queue, in the
// order queued, and hands each on. It takes them soon after a request of this server has
// committed (see changesCommitted: at once when quiet, at a steady pace under load) and on a
// round otherwise, for changes made by anything else (a console, a job). A backlog (the server
// was down, an import) comes a batch at a time, so neither the hub's memory nor its sockets wait
// for the whole of it. When PostgreSQL goes
// away (a restart, a dropped connection) it connects again, a little later each time, so
// realtime does not fall silent for good.
#include "pg/pg_connection.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <atomic>

namespace tvb {

class RowChangeListener : public QObject {
    Q_OBJECT
public:
    explicit RowChangeListener(QObject* parent = nullptr);
    ~RowChangeListener() override;

    // Changes taken by one statement at most.
    static constexpr int kBatch = 1000;
    // How soon a change made outside this server's requests reaches subscribers.
    static constexpr int kDefaultRoundMs = 250;

    // Connects; throws PgError when the database cannot be reached.
    void open(const QString& conninfo);
    // Starts taking changes, and on a round of roundMs; called in the thread the listener lives in.
    void watch(int roundMs = kDefaultRoundMs);
    bool isListening() const { return m_watching && !m_retry.isActive(); }

    // A request of this process that may have written committed: every listener here takes the
    // queue's changes without waiting for its round. Safe from any thread.
    static void changesCommitted();

signals:
    void rowChange(const QByteArray& payload);

private:
    void poke();
    void drainSoon();
    void drain();
    void freeTaken();
    void lost(const QString& why);
    void retryLater();
    void reconnect();

    PgConnection m_conn;
    QString m_conninfo;
    QTimer m_backstop;
    QTimer m_pace;
    QTimer m_retry;
    QElapsedTimer m_sinceDrain;
    QElapsedTimer m_sinceVacuum;
    bool m_watching = false;
    bool m_unfreed = false; // changes were taken since the last vacuum
    std::atomic<bool> m_poked{false};
    int m_failures = 0;
};

} // namespace tvb
