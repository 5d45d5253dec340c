#include "backend_server.h"

#include "auth/auth_handler.h"
#include "auth/session_guard.h"
#include "http/access_log.h"
#include "http/api_error.h"
#include "http/http_exchange.h"
#include "http/http_listener.h"
#include "http/http_types.h"
#include "mail/console_transport.h"
#include "mail/mail_route.h"
#include "mail/outbox_courier.h"
#include "mail/smtp_transport.h"
#include "open_file_limit.h"
#include "pg/pg_pool.h"
#include "realtime/realtime_hub.h"
#include "realtime/row_change_listener.h"
#include "rest/rest_handler.h"
#include "server_role.h"
#include "storage/storage_handler.h"

#include <QtCore/QDateTime>
#include <QtCore/QScopeGuard>
#include <QtWebSockets/QWebSocket>

#include <cstdio>

namespace tvb {

BackendServer::BackendServer(ServerConfig config, QObject* parent) : QObject(parent), m_config(std::move(config)) {}

BackendServer::~BackendServer()
{
    // Connections go first, so the workers writing their answers stop; the listener, which
    // carries the workers' notices, goes once they are done.
    if (m_http)
        m_http->closeAll();
    m_clients.clear();
    m_workers.waitForDone();
    delete m_http;
}

bool BackendServer::start(QString* error)
{
    const long openFiles = raiseOpenFileLimit();
    try {
        m_db.open(m_config.db);
        requireServerRole(m_db);
        m_schema.load(m_db);
        m_jwt = std::make_unique<Jwt>(loadOrCreateSecret(m_config));
        m_pool = std::make_unique<PgPool>(m_config.dbPool, m_config.db,
                                          PgStatement{"SELECT set_config('statement_timeout', $1, false)",
                                                      {QByteArray::number(m_config.statementTimeoutMs)}});
        m_realtime = new RealtimeHub(*m_jwt, this);
        m_realtime->start(m_config.db, m_config.changesRoundMs);
        startMail();
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }
    m_workers.setMaxThreadCount(m_config.dbPool);

    HttpLimits limits;
    limits.maxBody = kMaxBody;
    limits.requestTimeoutMs = m_config.requestTimeoutMs;
    limits.idleTimeoutMs = m_config.idleTimeoutMs;
    limits.maxClientConnections = m_config.maxClientConnections;
    limits.maxClientSlowRequests = m_config.maxClientSlowRequests;
    limits.maxSlowRequests = m_config.maxSlowRequests;
    // Descriptors kept back for the database, stored files and the realtime hub.
    limits.maxConnections = int(qBound(16L, openFiles - 64 - 2L * m_config.dbPool, 1L << 20));
    m_http = new HttpListener(limits, [this](const std::shared_ptr<HttpExchange>& e) { serve(e); }, this);
    m_http->onWebSocket([this](std::unique_ptr<QWebSocket> s) { acceptWebSocket(std::move(s)); });
    if (!m_config.tlsCert.isEmpty() && !m_http->useTls(m_config.tlsCert, m_config.tlsKey, error))
        return false;
    if (!m_http->listen(m_config.listen, m_config.port)) {
        *error = QStringLiteral("cannot listen on %1:%2").arg(m_config.listen.toString()).arg(m_config.port);
        return false;
    }
    m_port = m_http->serverPort();
    return true;
}

void BackendServer::startMail()
{
    std::unique_ptr<MailTransport> transport;
    switch (mailRouteFor(m_config.mail, m_config.listen)) {
    case MailRoute::Smtp:
        transport = std::make_unique<SmtpTransport>(m_config.mail);
        break;
    case MailRoute::Console:
        transport = std::make_unique<ConsoleTransport>();
        break;
    case MailRoute::OutboxOnly:
        break;
    }
    if (!transport) {
        std::fprintf(stderr, "mail: no mail server (--smtp-url): sign-in codes stay in auth.outbox\n");
        return;
    }
    std::fprintf(stderr, "mail: sign-in codes go to %s\n", qPrintable(transport->describe()));
    m_courier = std::make_unique<OutboxCourier>(m_config.mail, std::move(transport));
    m_courier->start(m_config.db);
}

void BackendServer::acceptWebSocket(std::unique_ptr<QWebSocket> socket)
{
    const QUrl url = socket->requestUrl();
    const QString key = QUrlQuery(url).queryItemValue(QStringLiteral("apikey"));
    const bool keyOk = m_config.publishableKey.isEmpty() || key == m_config.publishableKey;
    const bool ok = keyOk && url.path() == QLatin1String("/realtime/v1/websocket");
    logRequest("WS", url.path(), ok ? 101 : 403, 0);
    if (!ok) {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("forbidden"));
        socket.release()->deleteLater();
        return;
    }
    m_realtime->accept(std::move(socket));
}

namespace {
// The token after "Bearer " (the scheme's name is case-insensitive), or nothing.
std::optional<QByteArray> bearerToken(const Request& r)
{
    const QByteArray auth = r.header("Authorization");
    if (auth.size() > 7 && auth.left(7).compare("bearer ", Qt::CaseInsensitive) == 0)
        return auth.mid(7).trimmed();
    return std::nullopt;
}
} // namespace

QString BackendServer::turnOf(const Request& r) const
{
    // A counter is its session: every request it sends carries it, from whichever address and
    // on whichever connection. Counters behind one address (a shop's router, an office's) are
    // sessions of their own and do not wait for each other. A session is known only from a token
    // we signed; a forged one waits with the requests of its address.
    if (r.caller.claims) {
        const QString session = r.caller.claims->value(QLatin1String("session_id")).toString();
        if (!session.isEmpty())
            return QStringLiteral("session ") + session;
    }
    return QStringLiteral("address ") + r.peer;
}

void BackendServer::serve(const std::shared_ptr<HttpExchange>& exchange)
{
    // The token's signature is checked once, here: its session names the request's turn, and the
    // worker takes its claims from the request. The publishable key in place of a session means
    // "no session".
    Request& r = exchange->request;
    if (const auto token = bearerToken(r); token && *token != r.header("apikey"))
        r.caller.claims = m_jwt->verify(*token, QDateTime::currentSecsSinceEpoch());
    // A counter's requests run in the order they arrived (by default one at a time, so a request
    // sent after another finds its effects, whichever connection each came on); other counters'
    // requests run beside them.
    const QString turn = turnOf(r);
    ClientRequests& client = m_clients[turn];
    if (client.running >= m_config.maxClientRequests) {
        client.waiting.enqueue(exchange);
        return;
    }
    run(turn, exchange);
}

void BackendServer::run(const QString& turn, const std::shared_ptr<HttpExchange>& exchange)
{
    ++m_clients[turn].running;
    m_workers.start([this, exchange, turn] {
        if (!exchange->cancelled()) {
            PgPool::Lease lease = m_pool->acquire();
            exchange->markTaken();
            exchange->run([&] { return answer(exchange->request, lease.db()); });
        }
        QMetaObject::invokeMethod(this, [this, turn] { ran(turn); }, Qt::QueuedConnection);
    });
}

void BackendServer::ran(const QString& turn)
{
    const auto it = m_clients.find(turn);
    if (it == m_clients.end())
        return;
    --it->running;
    while (!it->waiting.isEmpty() && it->running < m_config.maxClientRequests) {
        const std::shared_ptr<HttpExchange> next = it->waiting.dequeue();
        if (!next->cancelled())
            run(turn, next);
    }
    if (it->running == 0 && it->waiting.isEmpty())
        m_clients.erase(it);
}

// The answers a handler's errors have. Any other throw is the server's fault, answered 500 by the
// exchange the handler runs in.
Response BackendServer::answer(Request& r, PgConnection& db)
{
    // What a writing request committed (a table's rows, a sign-in's or an upload's, all or part
    // of a request that then failed) waits in the change queue: the hub takes it now, not on its
    // round.
    const auto announce = qScopeGuard([&r] {
        if (r.method != "GET" && r.method != "HEAD")
            RowChangeListener::changesCommitted();
    });
    try {
        return dispatch(r, db);
    } catch (const ApiError& e) {
        return Response::json(e.json(), e.status);
    } catch (const PgError& e) {
        const ApiError api = fromPgError(e, r.caller.signedIn());
        return Response::json(api.json(), api.status);
    }
}

Response BackendServer::dispatch(Request& r, PgConnection& db)
{
    r.caller.client = r.peer;
    const QByteArray key = r.header("apikey");
    // Public objects are plain links (images in a list, a receipt's logo): nothing to present.
    const bool publicObject = r.method == "GET" && r.path.startsWith(QLatin1String("/storage/v1/object/public/"));
    if (!publicObject && (key.isEmpty() || (!m_config.publishableKey.isEmpty() && key != m_config.publishableKey.toUtf8())))
        throw ApiError(401, "invalid_api_key", QStringLiteral("Invalid API key"));
    if (const auto token = bearerToken(r); token && *token != key) {
        // Verified as the request came in (see serve); a token that ran out while the request
        // waited for its turn has run out.
        const auto& claims = r.caller.claims;
        if (!claims || claims->value("role").toString() != QLatin1String("authenticated") ||
            qint64(claims->value("exp").toDouble()) <= QDateTime::currentSecsSinceEpoch())
            throw ApiError(401, "PGRST301", QStringLiteral("JWT expired or invalid"));
    }
    db.ensureOpen();
    const std::optional<PgStatement> check = sessionCheck(r.caller, r.method, r.path);
    const auto under = [&r](const char* prefix) -> std::optional<QString> {
        const QString p = QString::fromLatin1(prefix);
        if (r.path.startsWith(p))
            return r.path.mid(p.size());
        return std::nullopt;
    };
    if (auto rest = under("/rest/v1/")) {
        // The session's check travels with the request's first statements. A request that sent
        // none, or failed before sending any, still has its session checked, and a refused
        // session's answer is the refusal.
        if (check)
            db.checkFirst(*check);
        try {
            Response out = RestHandler(db, m_schema).handle(r, *rest);
            db.runCheck();
            return out;
        } catch (...) {
            db.runCheck();
            throw;
        }
    }
    if (check)
        db.exec(check->sql, check->params);
    if (auto rest = under("/auth/v1/"))
        return AuthHandler(db, *m_jwt, mailRouteFor(m_config.mail, m_config.listen)).handle(r, *rest);
    if (auto rest = under("/storage/v1/object/"))
        return StorageHandler(db, m_config.dataDir + QStringLiteral("/storage"), StorageLimits{m_config.storageQuota, m_config.storageUploadLimit})
            .handle(r, *rest);
    if (r.path == QLatin1String("/health"))
        return Response::json({{"status", "ok"}});
    throw ApiError(404, "not_found", QStringLiteral("No such endpoint"));
}

} // namespace tvb

#include "moc_backend_server.cpp"
