#include "backend_client.h"

#include "answer_pieces.h"
#include "backend_auth.h"
#include "backend_storage.h"
#include "query_encoding.h"
#include "realtime_client.h"
#include "core/app_context.h"
#include "core/config/certificate_pin.h"
#include "core/documents/report_background.h"
#include "core/utils/async.h"
#include "core/utils/context_alive.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QJsonDocument>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslConfiguration>

#include <stdexcept>

namespace tv {

BackendClient::BackendClient(AppContext& context)
    : m_context(context),
      m_network(new QNetworkAccessManager(this)),
      m_auth(new BackendAuth(*this, context.secureStore(), this)),
      m_storage(std::make_unique<BackendStorage>(*this))
{
    connect(m_auth, &BackendAuth::authStateChanged, this, [this](AuthChange change) {
        if (!m_realtime)
            return;
        // A new credential may be another account's or device's: the channels join under it.
        if (change == AuthChange::SignedIn)
            m_realtime->rejoinAll();
        else if (change != AuthChange::SignedOut)
            m_realtime->sendAccessToken();
    });
}

BackendClient::~BackendClient() = default;

BackendClient& BackendClient::instance()
{
    return AppContext::current().service<BackendClient>();
}

QCoro::Task<> BackendClient::initialize(BuildSettings settings)
{
    if (settings.hasBackend()) {
        const QUrl url(settings.backendUrl, QUrl::StrictMode);
        if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            throw std::invalid_argument(("invalid backend URL: " + settings.backendUrl).toStdString());
    }
    m_settings = std::move(settings);
    // A kept-alive connection was accepted under the earlier address or pin; none carries over.
    m_network->clearConnectionCache();
    if (isConfigured())
        startDetached(m_auth->restoreSession());
    co_return;
}

bool BackendClient::isPinned() const
{
    return !m_settings.backendPin.isEmpty() && m_settings.backendUrl.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

QString BackendClient::baseUrl() const
{
    QString base = m_settings.backendUrl;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

RealtimeClient& BackendClient::realtime()
{
    if (!m_realtime)
        m_realtime = new RealtimeClient(*this, this);
    return *m_realtime;
}

namespace {
// A POST of a JSON object to a named endpoint; a name that is no plain identifier is refused
// before anything is sent.
BackendRequest namedPost(const QString& prefix, const QString& name, bool nameOk, const QJsonObject& body,
                         std::chrono::milliseconds timeout, const char* what)
{
    BackendRequest r;
    r.method = "POST";
    r.path = prefix + name;
    r.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    r.timeout = timeout;
    if (!nameOk)
        r.refused = BackendError::local(QStringLiteral("invalid %1 name: ").arg(QLatin1String(what)) + name);
    return r;
}

// An answer read as JSON, with what went wrong when it could not be.
struct ParsedAnswer {
    QJsonDocument doc;
    QJsonParseError error{};
};
constexpr qsizetype kParseOffThreadBytes = 256 * 1024;
// What the network may hold unread: each piece the GUI thread takes stays well inside a frame.
constexpr qint64 kReadBufferBytes = 256 * 1024;
} // namespace

QCoro::Task<BackendResult<QJsonValue>> BackendClient::rpc(const QString& name, const QJsonObject& params,
                                                          std::chrono::milliseconds timeout)
{
    return sendJson(namedPost(QStringLiteral("/rest/v1/rpc/"), name, query_encoding::isIdentifier(name), params, timeout, "procedure"));
}

QCoro::Task<BackendResult<QJsonValue>> BackendClient::invoke(const QString& function, const QJsonObject& body,
                                                             std::chrono::milliseconds timeout)
{
    const bool ok = query_encoding::isIdentifier(QString(function).replace(u'-', u'_'));
    return sendJson(namedPost(QStringLiteral("/functions/v1/"), function, ok, body, timeout, "function"));
}

QNetworkRequest BackendClient::networkRequest(const BackendRequest& request) const
{
    const QString query = request.query.isEmpty() ? QString() : u'?' + request.query;
    QNetworkRequest r(QUrl::fromEncoded((baseUrl() + request.path + query).toUtf8(), QUrl::StrictMode));
    r.setRawHeader("apikey", m_settings.backendKey.toUtf8());
    if (request.withSession && m_auth->isSignedIn())
        r.setRawHeader("Authorization", "Bearer " + m_auth->accessToken().toUtf8());
    r.setRawHeader("Accept", "application/json");
    if (!request.body.isEmpty())
        r.setRawHeader("Content-Type", "application/json");
    for (const auto& [name, value] : request.headers)
        r.setRawHeader(name, value);
    if (isPinned())
        r.setSslConfiguration(certificate_pin::pinnedConfiguration(r.sslConfiguration()));
    return r;
}

QCoro::Task<BackendResult<QByteArray>> BackendClient::send(BackendRequest request)
{
    if (request.refused)
        co_return BackendResult<QByteArray>::failure(*request.refused);
    if (!isConfigured())
        co_return BackendResult<QByteArray>::failure(BackendError::network(QStringLiteral("no backend is configured, working offline")));
    if (request.withSession)
        co_await m_auth->ensureFresh();
    auto result = co_await sendOnce(request);
    // A token the server no longer accepts (revoked, clock skew) is renewed once and the call repeated.
    if (!result.ok() && result.error->httpStatus == 401 && request.withSession && m_auth->isSignedIn()) {
        if ((co_await m_auth->refreshSession()).ok())
            result = co_await sendOnce(request);
    }
    co_return result;
}

QCoro::Task<BackendResult<QByteArray>> BackendClient::sendOnce(const BackendRequest& request)
{
    // This client's own context: the request may start after a renewal resumed under another one.
    const ContextAlive alive = ContextAlive::of(m_context);
    const QNetworkRequest wire = networkRequest(request);
    QNetworkReply* reply = nullptr;
    if (request.method == "GET")
        reply = m_network->get(wire);
    else if (request.method == "DELETE" && request.body.isEmpty())
        reply = m_network->deleteResource(wire);
    else
        reply = m_network->sendCustomRequest(wire, request.method, request.body);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owned(reply, [](QNetworkReply* r) { r->deleteLater(); });
    bool pinRefused = false;
    if (isPinned()) {
        connect(reply, &QNetworkReply::sslErrors, reply, [&pinRefused, reply, pin = m_settings.backendPin](const QList<QSslError>& errors) {
            if (certificate_pin::acceptsChain(errors, pin))
                reply->ignoreSslErrors(errors);
            else
                pinRefused = true;
        });
    }

    // The answer is taken as it arrives: a pull's answer of many megabytes read in one go at the
    // end would hold the GUI thread for several frames.
    AnswerPieces body;
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QIODevice::readyRead, reply, [&body, reply] { body.readFrom(*reply); });

    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(request.timeout);
    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    // Answered while this device's context was closing: nobody is left to take the answer.
    alive.check();
    deadline.stop();

    if (timedOut)
        co_return BackendResult<QByteArray>::failure(BackendError::timeout(request.timeout));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return BackendResult<QByteArray>::failure(BackendError::network(pinRefused ? certificate_pin::refusalText() : reply->errorString()));
    body.readFrom(*reply);
    QByteArray whole = co_await body.joined();
    alive.check();
    const int code = status.toInt();
    if (code < 200 || code >= 300)
        co_return BackendResult<QByteArray>::failure(BackendError::fromResponse(code, whole));
    co_return BackendResult<QByteArray>::success(std::move(whole));
}

QCoro::Task<BackendResult<QJsonValue>> BackendClient::sendJson(BackendRequest request)
{
    auto answer = co_await send(std::move(request));
    if (!answer.ok())
        co_return BackendResult<QJsonValue>::failure(*answer.error);
    if (answer.value->trimmed().isEmpty())
        co_return BackendResult<QJsonValue>::success(QJsonValue());
    const qsizetype size = answer.value->size();
    // Wrapped in an array so that a procedure's bare number or string parses too; the copy that
    // wrapping takes happens where the parse runs.
    auto parse = [body = std::move(*answer.value)]() {
        ParsedAnswer p;
        p.doc = QJsonDocument::fromJson('[' + body + ']', &p.error);
        return p;
    };
    // A pull's answer of tens of thousands of rows takes longer to read than a frame lasts: it is
    // read on a pool thread while the GUI thread goes on painting. Small answers stay here.
    ParsedAnswer parsed;
    if (size >= kParseOffThreadBytes)
        parsed = co_await runInBackground(QThreadPool::globalInstance(), std::move(parse));
    else
        parsed = parse();
    if (parsed.error.error != QJsonParseError::NoError || parsed.doc.array().size() != 1)
        co_return BackendResult<QJsonValue>::failure(
            BackendError::local(QStringLiteral("unreadable answer from the backend: ") + parsed.error.errorString()));
    co_return BackendResult<QJsonValue>::success(parsed.doc.array().first());
}

} // namespace tv

#include "moc_backend_client.cpp"
