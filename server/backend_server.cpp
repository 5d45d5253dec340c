#include "backend_server.h"

#include "auth/auth_handler.h"
#include "auth/session_guard.h"
#include "http/api_error.h"
#include "http/http_types.h"
#include "realtime/realtime_hub.h"
#include "rest/rest_handler.h"
#include "server_role.h"
#include "storage/storage_handler.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpSocket>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtWebSockets/QWebSocket>

#include <cstdio>

namespace tvb {

namespace {

QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

void logLine(const QByteArray& method, const QString& path, int status, qint64 ms)
{
    std::fprintf(stderr, "%s %s %s %d %lldms\n", qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)), method.constData(),
                 qPrintable(path), status, static_cast<long long>(ms));
}

} // namespace

BackendServer::BackendServer(ServerConfig config, QObject* parent) : QAbstractHttpServer(parent), m_config(std::move(config)) {}

BackendServer::~BackendServer() = default;

bool BackendServer::start(QString* error)
{
    try {
        m_db.open(m_config.db);
        requireServerRole(m_db);
        m_schema.load(m_db);
        m_jwt = std::make_unique<Jwt>(loadOrCreateSecret(m_config));
        m_rest = std::make_unique<RestHandler>(m_db, m_schema);
        m_auth = std::make_unique<AuthHandler>(m_db, *m_jwt);
        m_storage = std::make_unique<StorageHandler>(m_db, m_config.dataDir + QStringLiteral("/storage"),
                                                     StorageLimits{m_config.storageQuota, m_config.storageUploadLimit});
        m_realtime = new RealtimeHub(*m_jwt, this);
        m_realtime->start(m_config.db);
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &BackendServer::acceptWebSockets);
    m_port = listen(m_config.listen, m_config.port);
    if (m_port == 0) {
        *error = QStringLiteral("cannot listen on %1:%2").arg(m_config.listen.toString()).arg(m_config.port);
        return false;
    }
    return true;
}

void BackendServer::acceptWebSockets()
{
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        const QUrl url = socket->requestUrl();
        const QString key = QUrlQuery(url).queryItemValue(QStringLiteral("apikey"));
        const bool keyOk = m_config.publishableKey.isEmpty() || key == m_config.publishableKey;
        logLine("WS", url.path(), keyOk && url.path() == QLatin1String("/realtime/v1/websocket") ? 101 : 403, 0);
        if (url.path() != QLatin1String("/realtime/v1/websocket") || !keyOk) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("forbidden"));
            socket.release()->deleteLater();
            continue;
        }
        m_realtime->accept(std::move(socket));
    }
}

Response BackendServer::dispatch(Request& r)
{
    if (r.body.size() > kMaxBody)
        throw ApiError(413, "PGRST413", QStringLiteral("Request body too large (limit 20 MiB)"));
    const QByteArray key = r.header("apikey");
    // Public objects are plain links (images in a list, a receipt's logo): nothing to present.
    const bool publicObject = r.method == "GET" && r.path.startsWith(QLatin1String("/storage/v1/object/public/"));
    if (!publicObject && (key.isEmpty() || (!m_config.publishableKey.isEmpty() && key != m_config.publishableKey.toUtf8())))
        throw ApiError(401, "invalid_api_key", QStringLiteral("Invalid API key"));
    const QByteArray auth = r.header("Authorization");
    if (auth.startsWith("Bearer ")) {
        const QByteArray token = auth.mid(7).trimmed();
        // The publishable key in place of a session means "no session".
        if (token != key) {
            r.caller.claims = m_jwt->verify(token, QDateTime::currentSecsSinceEpoch());
            if (!r.caller.claims || r.caller.claims->value("role").toString() != QLatin1String("authenticated"))
                throw ApiError(401, "PGRST301", QStringLiteral("JWT expired or invalid"));
        }
    }
    m_db.ensureOpen();
    requireLiveSession(m_db, r.caller);
    const auto under = [&r](const char* prefix) -> std::optional<QString> {
        const QString p = QString::fromLatin1(prefix);
        if (r.path.startsWith(p))
            return r.path.mid(p.size());
        return std::nullopt;
    };
    if (auto rest = under("/rest/v1/"))
        return m_rest->handle(r, *rest);
    if (auto rest = under("/auth/v1/"))
        return m_auth->handle(r, *rest);
    if (auto rest = under("/storage/v1/object/"))
        return m_storage->handle(r, *rest);
    if (r.path == QLatin1String("/health"))
        return Response::json({{"status", "ok"}});
    throw ApiError(404, "not_found", QStringLiteral("No such endpoint"));
}

bool BackendServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // A WebSocket upgrade is claimed here without an answer; the toolkit completes the handshake
    // and hands the socket to acceptWebSockets().
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    QElapsedTimer timer;
    timer.start();
    Request r;
    r.method = methodName(request.method());
    r.path = request.url().path(QUrl::FullyDecoded);
    r.query = QUrlQuery(request.url());
    r.body = request.body();
    r.headers = request.headers();
    if (socket)
        r.peer = socket->peerAddress().toString();
    r.caller.client = r.peer;
    Response out;
    try {
        out = dispatch(r);
    } catch (const ApiError& e) {
        out = Response::json(e.json(), e.status);
    } catch (const PgError& e) {
        const ApiError api = fromPgError(e, r.caller.signedIn());
        out = Response::json(api.json(), api.status);
    } catch (const std::exception& e) {
        out = Response::json(ApiError(500, "internal_error", QString::fromUtf8(e.what())).json(), 500);
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(out.status));
    if (!out.contentType.isEmpty())
        responder.writeHeader("Content-Type", out.contentType);
    for (const auto& [k, v] : out.headers)
        responder.writeHeader(k, v);
    responder.writeHeader("Content-Length", QByteArray::number(out.body.size()));
    responder.writeBody(out.body);
    logLine(r.method, r.path, out.status, timer.elapsed());
    return true;
}

void BackendServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace tvb
