#pragma once
// The realtime WebSocket: clients join channels, broadcast to each other, and receive the row
// changes of tables they subscribed to — only rows their session may read. The hub's work (access
// checks, fan-out) runs on a thread and database connections of its own, so a busy channel never
// holds up a request; each socket only reads and writes on the thread that accepted it.
#include <QtCore/QObject>
#include <QtCore/QThread>

#include <memory>

class QWebSocket;

namespace tvb {

class Jwt;
class RealtimeDispatcher;

class RealtimeHub : public QObject {
    Q_OBJECT
public:
    explicit RealtimeHub(const Jwt& jwt, QObject* parent = nullptr);
    ~RealtimeHub() override;

    // Opens the hub's connections (row changes, access checks) and starts its thread; throws
    // PgError when the database cannot be reached. Changes made outside this server's requests
    // reach subscribers within changesRoundMs.
    void start(const QString& conninfo, int changesRoundMs);
    // Takes a socket whose handshake is done; called in the socket's thread.
    void accept(std::unique_ptr<QWebSocket> socket);
    int clientCount() const;

private:
    const Jwt& m_jwt;
    QThread m_thread;
    RealtimeDispatcher* m_dispatcher = nullptr; // lives in m_thread
};

} // namespace tvb
