/*
 * Admits client sockets and keeps the counts that limit them. An accepted descriptor becomes a
 * plain or TLS socket, is checked against its address's count, and then gets a ListenerSlot and an
 * HttpConnection. The slot is a child of the socket, so the socket's end calls released(), which
 * lowers both counts. Accepting pauses when the listener is full or an accept fails, and m_full
 * and m_retry keep one pause from being ended by the other's recovery.
 */
#include "http_listener.h"

#include "access_log.h"
#include "refused_connection.h"
#include "slow_requests.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslKey>
#include <QtNetwork/QSslSocket>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>

#include <unistd.h>

namespace tvb {

// Holds one connection's place in the counts for as long as its socket lives, whoever owns the
// socket by then (a WebSocket keeps it after the upgrade).
class ListenerSlot : public QObject {
public:
    ListenerSlot(HttpListener* listener, QString peer, QObject* socket) : QObject(socket), m_listener(listener), m_peer(std::move(peer)) {}
    ~ListenerSlot() override
    {
        if (m_listener)
            m_listener->released(m_peer);
    }

private:
    QPointer<HttpListener> m_listener;
    QString m_peer;
};

HttpListener::HttpListener(const HttpLimits& limits, HttpConnection::Serve serve, QObject* parent)
    : QTcpServer(parent), m_limits(limits), m_serve(std::move(serve)),
      m_slow(std::make_shared<SlowRequests>(limits.maxClientSlowRequests, limits.maxSlowRequests)),
      m_webSockets(new QWebSocketServer(QStringLiteral("talvoro-backend"), QWebSocketServer::NonSecureMode, this))
{
    connect(m_webSockets, &QWebSocketServer::newConnection, this, [this] {
        while (m_webSockets->hasPendingConnections()) {
            std::unique_ptr<QWebSocket> socket(m_webSockets->nextPendingConnection());
            // The pending socket is a child of the WebSocket server; if it stayed one, the server
            // and the unique_ptr would both own it. With no handler set, the socket is destroyed
            // here.
            socket->setParent(nullptr);
            if (m_acceptWebSocket)
                m_acceptWebSocket(std::move(socket));
        }
    });
    connect(this, &QTcpServer::acceptError, this, &HttpListener::acceptFailed);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        if (!m_full)
            resumeAccepting();
    });
}

// Slots of sockets that outlive it (WebSockets) find it gone through their guarded pointer.
HttpListener::~HttpListener() = default;

// Listening stops first so that no connection joins while the present ones are deleted. Deletion
// is immediate, so this must not be called from inside a connection's own method.
void HttpListener::closeAll()
{
    close();
    qDeleteAll(findChildren<HttpConnection*>(QString(), Qt::FindDirectChildrenOnly));
}

QString HttpListener::clientAddress(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : address.toString();
}

// m_tls is set only after the certificate and key have both loaded, so a failure leaves the
// earlier setting in place. Sockets accepted before the call keep the mode they started with.
// error must point to a string.
bool HttpListener::useTls(const QString& certFile, const QString& keyFile, QString* error)
{
    if (!QSslSocket::supportsSsl()) {
        *error = QStringLiteral("TLS is not available (no TLS backend)");
        return false;
    }
    const QList<QSslCertificate> chain = QSslCertificate::fromPath(certFile, QSsl::Pem);
    if (chain.isEmpty()) {
        *error = QStringLiteral("no PEM certificate in %1").arg(certFile);
        return false;
    }
    QFile f(keyFile);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(keyFile);
        return false;
    }
    const QByteArray pem = f.readAll();
    QSslKey key;
    // Parsing needs the algorithm named in advance, and a wrong one yields a null key, so they are
    // tried in turn.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        key = QSslKey(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            break;
    }
    if (key.isNull()) {
        *error = QStringLiteral("no PEM private key (RSA, EC or DSA, without a passphrase) in %1").arg(keyFile);
        return false;
    }
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.setLocalCertificateChain(chain);
    c.setPrivateKey(key);
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    c.setProtocol(QSsl::TlsV1_2OrLater);
    m_tls = c;
    return true;
}

void HttpListener::incomingConnection(qintptr descriptor)
{
    QTcpSocket* socket = m_tls ? new QSslSocket : new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        delete socket;
        return;
    }
    const QString peer = clientAddress(socket->peerAddress());
    int& count = m_perClient[peer];
    // By default an address holds 128 connections; the next finds a count of 128 and is refused.
    // It enters neither count and gets no slot, so nothing is released for it later.
    if (count >= m_limits.maxClientConnections) {
        // Only a limit of zero or less leads here with a count of 0. The lookup has just inserted
        // that entry, and no slot would ever remove it.
        if (count == 0)
            m_perClient.remove(peer);
        logRequest("-", QStringLiteral("(connection from %1 over its limit)").arg(peer), 429, 0);
        // Over TLS nothing can be said before the handshake, so the connection is only closed.
        RefusedConnection::refuse(socket, m_tls ? QByteArray()
                                                : QByteArrayLiteral("HTTP/1.1 429 Too Many Requests\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
        return;
    }
    ++count;
    ++m_open;
    new ListenerSlot(this, peer, socket);
    if (m_tls) {
        auto* tls = static_cast<QSslSocket*>(socket);
        tls->setSslConfiguration(*m_tls);
        tls->startServerEncryption();
    }
    new HttpConnection(socket, peer, m_limits, this, m_serve,
                       [this](QTcpSocket* upgraded) { m_webSockets->handleConnection(upgraded); }, m_slow, this);
    // With the default of 4096, the 4096th connection is still served and then accepting pauses;
    // the first to end leaves 4095 and lifts m_full.
    if (m_open >= m_limits.maxConnections && !m_full) {
        // Further clients wait in the listen queue until a connection ends.
        m_full = true;
        pauseAccepting();
    }
}

void HttpListener::released(const QString& peer)
{
    --m_open;
    const auto it = m_perClient.find(peer);
    if (it != m_perClient.end() && --*it <= 0)
        m_perClient.erase(it);
    if (m_full && m_open < m_limits.maxConnections) {
        m_full = false;
        // A running retry timer is left to finish its wait; it resumes accepting itself, now that
        // m_full is off.
        if (!m_retry.isActive())
            resumeAccepting();
    }
}

void HttpListener::acceptFailed(QAbstractSocket::SocketError error)
{
    // Out of descriptors or memory: the toolkit stopped accepting. Try again shortly instead of
    // failing on the same pending connection in a loop.
    logRequest("-", QStringLiteral("(accept failed: %1)").arg(int(error)), 503, 0);
    m_retry.start(250);
}

} // namespace tvb

#include "moc_http_listener.cpp"
