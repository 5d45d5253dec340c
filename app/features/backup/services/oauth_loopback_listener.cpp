/*
 * Receives the browser's redirect at the end of a sign-in through a small HTTP server on the
 * loopback address. The owner calls listen(), puts redirectUri() into the consent address and
 * awaits waitForRedirect(). Connections arrive in onConnection, and onReadable answers each
 * request with a page and accepts the first one that carries the expected state. m_done marks the
 * wait as over, by redirect or time-out, and settled() wakes the waiter.
 */
#include "oauth_loopback_listener.h"

#include "core/utils/clock.h"
#include "sign_in_pages.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace tv {

namespace {

// A redirect's request line and headers fit easily; anything longer is not one.
constexpr qsizetype kHeadLimit = 16 * 1024;

// Goes through all bytes even after a difference, so the time taken doesn't show how much of the
// state matched. Only a difference in length returns early.
bool sameText(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= static_cast<unsigned char>(x[i] ^ y[i]);
    return diff == 0;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    default:
        return "Not Found";
    }
}

} // namespace

OAuthLoopbackListener::OAuthLoopbackListener(QString expectedState, QObject* parent)
    : QObject(parent), m_state(std::move(expectedState)), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &OAuthLoopbackListener::onConnection);
}

OAuthLoopbackListener::~OAuthLoopbackListener()
{
    close();
}

bool OAuthLoopbackListener::listen()
{
    // Port 0 lets the system choose a free port, so redirectUri() has a usable address only after
    // this has succeeded.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString OAuthLoopbackListener::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_server->serverPort());
}

void OAuthLoopbackListener::close()
{
    m_server->close();
    // Finds only the sockets still parented here. Those already answered have no parent and finish
    // sending their page on their own.
    for (QTcpSocket* s : findChildren<QTcpSocket*>()) {
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void OAuthLoopbackListener::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void OAuthLoopbackListener::answer(QTcpSocket* socket, int status, const QByteArray& html)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    response += "Content-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n";
    response += "Content-Length: " + QByteArray::number(html.size()) + "\r\n\r\n" + html;
    socket->write(response);
    // The answer outlives the listener: the sign-in may end, and close it, before the page is out.
    socket->disconnect(this);
    socket->setParent(nullptr);
    // Cuts off a browser that does not close its side within 30 seconds. The socket is the timer's
    // context, so nothing fires if it is deleted earlier.
    QTimer::singleShot(std::chrono::seconds(30), socket, &QTcpSocket::abort);
    socket->disconnectFromHost();
}

void OAuthLoopbackListener::onReadable(QTcpSocket* socket)
{
    if (m_done) {
        socket->abort();
        return;
    }
    // The whole head is needed before the request line means anything; the socket keeps what came.
    const QByteArray seen = socket->peek(kHeadLimit + 1);
    const qsizetype headEnd = seen.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (seen.size() > kHeadLimit)
            answer(socket, 400, sign_in_pages::refused());
        return;
    }
    const QByteArray head = socket->read(headEnd + 4);
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    // A usable line splits into three parts, as in "GET /?state=s&code=c HTTP/1.1".
    if (requestLine.size() != 3 || requestLine[0] != "GET" || !requestLine[1].startsWith('/')) {
        answer(socket, 400, sign_in_pages::refused());
        return;
    }
    const QUrlQuery query(QUrl(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(requestLine[1])));
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    if (!sameText(state, m_state)) {
        // A stray request (a favicon, another page, a forged redirect) neither ends nor spoils the wait.
        answer(socket, 400, sign_in_pages::refused());
        return;
    }
    Redirect redirect{query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded),
                      query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded)};
    answer(socket, 200, redirect.code.isEmpty() ? sign_in_pages::failed(redirect.error) : sign_in_pages::connected());
    // Set before settled() is emitted, since the waiter may resume inside the emit and needs the
    // redirect in place. From here on further requests are dropped.
    m_done = true;
    m_redirect = std::move(redirect);
    m_server->close();
    emit settled();
}

// Returns at once if the redirect came before the call. Otherwise the redirect or the time limit
// ends the wait, whichever sets m_done first; after a time-out m_redirect was never filled and the
// result is empty.
QCoro::Task<std::optional<OAuthLoopbackListener::Redirect>> OAuthLoopbackListener::waitForRedirect(std::chrono::milliseconds limit)
{
    if (!m_done) {
        QPointer<OAuthLoopbackListener> self(this);
        Clock::instance().schedule(limit, this, [self] {
            if (self && !self->m_done) {
                self->m_done = true;
                emit self->settled();
            }
        });
        co_await qCoro(this, &OAuthLoopbackListener::settled);
    }
    co_return m_redirect;
}

} // namespace tv

#include "moc_oauth_loopback_listener.cpp"
