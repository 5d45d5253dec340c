#pragma once
// The HTTP and WebSocket front of the backend: checks the key and the session of every request,
// hands it to its handler and logs one line with status and time (never a token or a secret).
#include "auth/jwt.h"
#include "pg/pg_connection.h"
#include "rest/schema_cache.h"
#include "server_config.h"

#include <QtHttpServer/QAbstractHttpServer>

#include <memory>

namespace tvb {

struct Request;
struct Response;
class AuthHandler;
class RealtimeHub;
class RestHandler;
class StorageHandler;

class BackendServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit BackendServer(ServerConfig config, QObject* parent = nullptr);
    ~BackendServer() override;

    // Connects to the database, reads its schema and listens; false with the reason on failure.
    bool start(QString* error);
    quint16 port() const { return m_port; }

    static constexpr qint64 kMaxBody = 20 * 1024 * 1024;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Response dispatch(Request& r);
    void acceptWebSockets();

    ServerConfig m_config;
    PgConnection m_db;
    SchemaCache m_schema;
    std::unique_ptr<Jwt> m_jwt;
    std::unique_ptr<RestHandler> m_rest;
    std::unique_ptr<AuthHandler> m_auth;
    std::unique_ptr<StorageHandler> m_storage;
    RealtimeHub* m_realtime = nullptr;
    quint16 m_port = 0;
};

} // namespace tvb
