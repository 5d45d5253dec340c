#pragma once
// The backend's front: checks the key and the session of every request and hands it to its
// handler on a worker thread with a database connection of its own from the pool, so a slow
// request holds up only itself. WebSockets go to the realtime hub on this thread.
#include "auth/jwt.h"
#include "pg/pg_connection.h"
#include "rest/schema_cache.h"
#include "server_config.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QQueue>
#include <QtCore/QThreadPool>

#include <memory>

class QWebSocket;

namespace tvb {

struct Request;
struct Response;
class HttpExchange;
class HttpListener;
class OutboxCourier;
class PgPool;
class RealtimeHub;

class BackendServer : public QObject {
    Q_OBJECT
public:
    explicit BackendServer(ServerConfig config, QObject* parent = nullptr);
    ~BackendServer() override;

    // Connects to the database, reads its schema and listens; false with the reason on failure.
    bool start(QString* error);
    quint16 port() const { return m_port; }

    static constexpr qint64 kMaxBody = 20 * 1024 * 1024;

private:
    void serve(const std::shared_ptr<HttpExchange>& exchange);
    void run(const QString& turn, const std::shared_ptr<HttpExchange>& exchange);
    void ran(const QString& turn);
    // Whose turn a request waits for: its signed-in session's, else its client address's.
    QString turnOf(const Request& r) const;
    // On a worker thread.
    Response answer(Request& r, PgConnection& db);
    Response dispatch(Request& r, PgConnection& db);
    void acceptWebSocket(std::unique_ptr<QWebSocket> socket);
    // Starts delivering the outbox where there is somewhere to deliver it.
    void startMail();

    // Requests of one session or client address: running, and waiting for their turn.
    struct ClientRequests {
        int running = 0;
        QQueue<std::shared_ptr<HttpExchange>> waiting;
    };

    ServerConfig m_config;
    PgConnection m_db; // this thread's own: the schema, realtime's checks
    SchemaCache m_schema;
    std::unique_ptr<Jwt> m_jwt;
    std::unique_ptr<PgPool> m_pool;
    QThreadPool m_workers;
    HttpListener* m_http = nullptr;
    RealtimeHub* m_realtime = nullptr;
    std::unique_ptr<OutboxCourier> m_courier;
    QHash<QString, ClientRequests> m_clients;
    quint16 m_port = 0;
};

} // namespace tvb
