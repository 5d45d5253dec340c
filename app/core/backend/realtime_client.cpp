/*
 * Carries the frames of several channels over one WebSocket and lets the socket's state changes
 * drive everything else. ensureConnected opens the socket, onStateChanged then starts the
 * heartbeat and tells the channels, and onText hands an incoming frame to the channel with its
 * topic. A drop also arrives in onStateChanged, which arms a single-shot timer leading back to
 * ensureConnected while some channel is still wanted. Aborting a dead connection in beat relies on
 * that same path, so reconnecting is decided in one place.
 */
#include "realtime_client.h"

#include "backend_auth.h"
#include "backend_client.h"
#include "realtime_channel.h"
#include "core/config/certificate_pin.h"
#include "core/utils/notice_log.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslError>
#include <QtWebSockets/QWebSocket>

namespace tv {

RealtimeClient::RealtimeClient(BackendClient& backend, QObject* parent)
    : QObject(parent), m_backend(backend), m_socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this))
{
    m_heartbeat.setInterval(kHeartbeat);
    m_reconnect.setSingleShot(true);
    connect(&m_heartbeat, &QTimer::timeout, this, &RealtimeClient::beat);
    connect(&m_reconnect, &QTimer::timeout, this, &RealtimeClient::ensureConnected);
    connect(m_socket, &QWebSocket::stateChanged, this, &RealtimeClient::onStateChanged);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &RealtimeClient::onText);
    // The same single certificate the requests take (see ensureConnected).
    connect(m_socket, &QWebSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        if (m_backend.isPinned() && certificate_pin::acceptsChain(errors, m_backend.settings().backendPin))
            m_socket->ignoreSslErrors();
        else if (m_backend.isPinned())
            notice(QStringLiteral("Realtime connection note: "), certificate_pin::refusalText());
    });
}

RealtimeClient::~RealtimeClient()
{
    // The order matters: the socket's signals are cut off before the channels are deleted and the
    // socket aborted, since the abort changes its state and onStateChanged would otherwise run in
    // a half-destroyed client and arm the reconnect timer again.
    m_heartbeat.stop();
    m_reconnect.stop();
    m_socket->disconnect(this);
    qDeleteAll(m_channels);
    m_channels.clear();
    m_socket->abort();
}

RealtimeChannel* RealtimeClient::channel(const QString& name)
{
    // The slot is a reference into the hash, and a new name starts as null. Nothing may add or
    // remove a channel until it has been filled, or the reference would dangle.
    RealtimeChannel*& slot = m_channels[name];
    if (!slot)
        slot = new RealtimeChannel(*this, name, this);
    return slot;
}

void RealtimeClient::removeChannel(const QString& name)
{
    // Taken out of the hash first, so that anyChannelWanted below no longer counts it. An unknown
    // name changes nothing.
    RealtimeChannel* channel = m_channels.take(name);
    if (!channel)
        return;
    channel->unsubscribe();
    // Deleted from the event loop, so a channel may be removed from within one of its own calls.
    channel->deleteLater();
    if (!anyChannelWanted()) {
        // A retry may be pending while the socket is already down; without this stop it would open
        // a socket nobody wants.
        m_reconnect.stop();
        m_socket->close();
    }
}

QUrl RealtimeClient::socketUrl() const
{
    QUrl url(m_backend.baseUrl() + QStringLiteral("/realtime/v1/websocket"));
    url.setScheme(url.scheme() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    QUrlQuery query;
    // Encoded beforehand because QUrlQuery expects encoded text: a raw "&", "+" or "%" in the key
    // would otherwise change the query's meaning.
    query.addQueryItem(QStringLiteral("apikey"), QString::fromLatin1(QUrl::toPercentEncoding(m_backend.settings().backendKey)));
    query.addQueryItem(QStringLiteral("vsn"), QStringLiteral("1.0.0"));
    url.setQuery(query);
    return url;
}

bool RealtimeClient::isConnected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

std::chrono::milliseconds RealtimeClient::reconnectDelay(int attempt)
{
    static constexpr int seconds[] = {1, 2, 5, 10};
    // Any attempt outside the table waits 10 s, a negative one included. Attempts 0 to 3 give 1,
    // 2, 5 and 10 s.
    return std::chrono::seconds(attempt >= 0 && attempt < 4 ? seconds[attempt] : 10);
}

QString RealtimeClient::accessToken() const
{
    return m_backend.auth().accessToken();
}

QString RealtimeClient::nextRef()
{
    // Incremented before use, so the first ref is "1" and a ref is never empty; beat relies on an
    // empty string meaning that no heartbeat is outstanding.
    return QString::number(++m_ref);
}

bool RealtimeClient::push(const QJsonObject& frame)
{
    if (!isConnected())
        return false;
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    return true;
}

void RealtimeClient::ensureConnected()
{
    // A socket that is connecting or closing is left alone too, so several channels may ask for
    // the connection without opening it twice.
    if (!m_backend.isConfigured() || m_socket->state() != QAbstractSocket::UnconnectedState)
        return;
    // A channel may ask before the back-off has run out; this attempt then replaces the scheduled
    // one.
    m_reconnect.stop();
    // A counter paired again away from a pinned shop server trusts the system's authorities again.
    m_socket->setSslConfiguration(m_backend.isPinned() ? certificate_pin::pinnedConfiguration(QSslConfiguration::defaultConfiguration())
                                                       : QSslConfiguration::defaultConfiguration());
    m_socket->open(socketUrl());
}

void RealtimeClient::sendAccessToken()
{
    const QString token = accessToken();
    for (RealtimeChannel* channel : std::as_const(m_channels))
        channel->sendAccessToken(token);
}

void RealtimeClient::rejoinAll()
{
    for (RealtimeChannel* channel : std::as_const(m_channels))
        channel->rejoin();
}

void RealtimeClient::onStateChanged()
{
    const auto state = m_socket->state();
    if (state == QAbstractSocket::ConnectedState) {
        m_attempt = 0;
        // A ref left from the previous connection will not be answered on this one, and the first
        // beat would take it for a dead connection.
        m_pendingHeartbeat.clear();
        m_heartbeat.start();
        for (RealtimeChannel* channel : std::as_const(m_channels))
            channel->socketOpened();
    } else if (state == QAbstractSocket::UnconnectedState) {
        m_heartbeat.stop();
        for (RealtimeChannel* channel : std::as_const(m_channels))
            channel->socketClosed();
        // The delay uses the count before it is raised: the first retry after a working connection
        // waits 1 s, the next 2 s. Only reaching the connected state sets the count back to 0.
        if (anyChannelWanted())
            m_reconnect.start(reconnectDelay(m_attempt++));
    }
}

void RealtimeClient::onText(const QString& text)
{
    // Text that is not a JSON object becomes an empty frame with an empty topic.
    const QJsonObject frame = QJsonDocument::fromJson(text.toUtf8()).object();
    const QString topic = frame.value(QLatin1String("topic")).toString();
    if (topic == u"phoenix") {
        // Going through a variant lets a ref match whether it comes back as the number 7 or the
        // string "7". A late answer to an older heartbeat leaves the current one pending.
        if (frame.value(QLatin1String("ref")).toVariant().toString() == m_pendingHeartbeat)
            m_pendingHeartbeat.clear();
        return;
    }
    for (RealtimeChannel* channel : std::as_const(m_channels))
        if (channel->topic() == topic) {
            channel->handle(frame);
            return;
        }
}

void RealtimeClient::beat()
{
    // A heartbeat still unanswered after a whole period: the connection is dead, even if the
    // socket has not noticed yet.
    if (!m_pendingHeartbeat.isEmpty()) {
        m_pendingHeartbeat.clear();
        m_socket->abort();
        return;
    }
    // Remembered before sending, so the next beat, 25 s later, can tell whether the answer came.
    m_pendingHeartbeat = nextRef();
    push({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", QJsonObject()}, {"ref", m_pendingHeartbeat}});
}

bool RealtimeClient::anyChannelWanted() const
{
    return std::any_of(m_channels.begin(), m_channels.end(), [](const RealtimeChannel* c) { return c->isWanted(); });
}

} // namespace tv

#include "moc_realtime_client.cpp"
