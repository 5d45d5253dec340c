#include "http_connection.h"

#include "access_log.h"
#include "api_error.h"
#include "http_exchange.h"
#include "slow_requests.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrl>
#include <QtNetwork/QSslSocket>

#include <limits>
#include <sys/socket.h>

namespace tvb {

namespace {

constexpr qint64 kSocketLimit = 256 * 1024; // written but not yet sent, before a streamed answer waits
constexpr qint64 kReadStep = 1024 * 1024;
// What writeHead says of the body's length besides a number.
constexpr qint64 kChunked = -1;
constexpr qint64 kNoBody = -2;

QByteArray reason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return status < 300 ? "OK" : status < 500 ? "Bad Request" : "Server Error";
    }
}

bool bodyless(int status)
{
    return status < 200 || status == 204 || status == 304;
}

bool isToken(QByteArrayView s)
{
    if (s.isEmpty())
        return false;
    for (char c : s)
        if (c <= ' ' || c >= 127 || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c))
            return false;
    return true;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, QString peer, const HttpLimits& limits, QObject* loop, Serve serve, Upgrade upgrade,
                               std::shared_ptr<SlowRequests> slow, QObject* parent)
    : QObject(parent), m_socket(socket), m_limits(limits), m_loop(loop), m_serve(std::move(serve)), m_upgrade(std::move(upgrade)),
      m_peer(std::move(peer)), m_reader(m_limits), m_slow(std::move(slow))
{
    m_socket->setParent(this);
    // Answers go out whole as soon as they are written, not after the client's delayed ACK.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Past the head's limit the socket stops reading from the network instead of buffering on.
    m_socket->setReadBufferSize(2 * qint64(m_limits.maxHead));
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &HttpConnection::timedOut);
    m_slowTimer.setSingleShot(true);
    connect(&m_slowTimer, &QTimer::timeout, this, &HttpConnection::becameSlow);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::bytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // A new connection has the request's time to send it (and finish its TLS handshake).
    startClock();
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        deleteLater();
    else
        QTimer::singleShot(0, this, &HttpConnection::readMore);
}

HttpConnection::~HttpConnection()
{
    stopClock();
    if (m_exchange)
        m_exchange->cancel();
}

void HttpConnection::arm(int ms)
{
    m_deadline.start(ms);
}

void HttpConnection::startClock()
{
    if (m_requestClock)
        return;
    m_requestClock = true;
    // The whole request within its time, however its bytes are spread over it.
    arm(m_limits.requestTimeoutMs);
    m_slowTimer.start(m_limits.slowAfterMs);
}

void HttpConnection::stopClock()
{
    m_requestClock = false;
    m_slowTimer.stop();
    if (m_countedSlow) {
        m_countedSlow = false;
        m_slow->release(m_peer);
    }
}

void HttpConnection::becameSlow()
{
    if (!m_socket || m_state != State::reading)
        return;
    switch (m_slow->admit(m_peer)) {
    case SlowRequests::Admit::yes:
        m_countedSlow = true;
        return;
    case SlowRequests::Admit::overClient:
        refuse(429, "PGRST100", QStringLiteral("Too many slow requests from this address"));
        return;
    case SlowRequests::Admit::overTotal:
        refuse(503, "PGRST100", QStringLiteral("Too many slow requests at once"));
        return;
    }
}

void HttpConnection::readMore()
{
    if (!m_socket)
        return;
    switch (m_state) {
    case State::reading:
        while (m_socket && readRequest()) {
        }
        return;
    case State::closing:
        drain();
        return;
    case State::serving:
    case State::flushing:
        return; // the next request waits in the socket, and so does the end of the client's input
    }
}

QByteArrayView HttpConnection::pending() const
{
    return QByteArrayView(m_in).sliced(m_inAt);
}

void HttpConnection::consume(qsizetype n)
{
    m_inAt += n;
    // Used bytes are dropped once they are most of the buffer, so each byte moves at most once
    // more however small the pieces it is used in.
    if (m_inAt == m_in.size()) {
        m_in.clear();
        m_inAt = 0;
    } else if (m_inAt > 4096 && m_inAt * 2 > m_in.size()) {
        m_in.remove(0, m_inAt);
        m_inAt = 0;
    }
}

bool HttpConnection::fill(qsizetype upTo)
{
    const qsizetype have = pending().size();
    if (have >= upTo || m_socket->bytesAvailable() == 0)
        return false;
    const QByteArray part = m_socket->read(qMin<qint64>(upTo - have, m_socket->bytesAvailable()));
    m_in += part;
    return !part.isEmpty();
}

bool HttpConnection::readRequest()
{
    if (pending().isEmpty() && !m_socket->isTransactionStarted() && !m_reader.started()) {
        // Kept in the socket until the head is read, so an upgrade can hand it on untouched.
        m_socket->startTransaction();
        m_replayable = true;
    }
    // (A head without a body is a whole request already.)
    if (pending().isEmpty() && !m_reader.headDone() && !readSocket())
        return false;
    startClock();
    qsizetype used = 0;
    const RequestReader::Step step = m_reader.read(pending(), &used);
    consume(used);
    switch (step) {
    case RequestReader::Step::more:
        return readSocket();
    case RequestReader::Step::refused:
        if (!m_reader.refusal().thrown.isEmpty())
            logFault(m_reader.request().method, m_reader.request().path, QStringLiteral("the parser threw: ") + m_reader.refusal().thrown);
        refuse(m_reader.refusal().status, m_reader.refusal().code, m_reader.refusal().message);
        return false;
    case RequestReader::Step::head: {
        const Request& r = m_reader.request();
        m_method = r.method;
        m_path = r.path;
        m_http10 = m_reader.http10();
        m_keepAlive = m_reader.keepAlive();
        if (m_reader.upgradesToWebSocket()) {
            handOver();
            return false;
        }
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_replayable = false;
        if (m_reader.expectsContinue())
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        return true;
    }
    case RequestReader::Step::done:
        dispatch();
        return false;
    }
    return false;
}

bool HttpConnection::readSocket()
{
    // A head is read whole, so it may fill up to its limit; a body is read a step at a time.
    return fill(m_reader.headDone() ? pending().size() + kReadStep : qsizetype(m_limits.maxHead) + 1);
}

void HttpConnection::handOver()
{
    if (!m_replayable) {
        refuse(400, "PGRST100", QStringLiteral("A WebSocket upgrade must begin its connection's input"));
        return;
    }
    stopClock();
    m_socket->rollbackTransaction();
    m_deadline.stop();
    m_socket->disconnect(this);
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    socket->setParent(nullptr);
    m_upgrade(socket);
    deleteLater();
}

void HttpConnection::pauseReading(bool pause)
{
    // The toolkit closes a socket as soon as it reads the end of the client's input, so a client
    // that half-closes after its request would lose its answer. While a request is answered the
    // socket reads nothing (a negative buffer size stops it) until the answer is out.
    if (!qobject_cast<QSslSocket*>(m_socket))
        m_socket->setReadBufferSize(pause ? -1 : 2 * qint64(m_limits.maxHead));
}

void HttpConnection::dispatch()
{
    pauseReading(true);
    m_state = State::serving;
    m_deadline.stop();
    stopClock();
    m_headSent = false;
    m_status = 0;
    auto exchange = std::make_shared<HttpExchange>(m_loop, this);
    exchange->request = m_reader.take();
    exchange->request.peer = m_peer;
    exchange->request.stream = exchange.get();
    m_exchange = exchange;
    // Handing it on may throw too: answered as the handler's throws are, on this connection.
    try {
        m_serve(exchange);
    } catch (...) {
        exchange->fail(std::current_exception());
    }
}

void HttpConnection::answerProgress()
{
    if (m_exchange && m_socket)
        pump();
}

void HttpConnection::pump()
{
    const bool head = m_method == "HEAD";
    while (m_exchange) {
        if (m_headSent && m_socket->bytesToWrite() >= kSocketLimit)
            return; // bytesWritten comes back here
        HttpExchange::Progress p = m_exchange->take();
        if (p.whole) {
            const Response& r = *p.whole;
            const bool withBody = !bodyless(r.status);
            writeHead(r.status, withBody ? r.contentType : QByteArray(), withTiming(r.headers), withBody ? r.body.size() : kNoBody,
                      withBody && !head ? r.body : QByteArray());
            complete(r.status);
            return;
        }
        if (!p.streaming)
            return; // still within what is sent whole
        if (!m_headSent) {
            // HTTP/1.0 has no chunks: the body runs to the connection's end.
            if (m_http10)
                m_keepAlive = false;
            writeHead(p.status, p.contentType, withTiming({}), kChunked);
            m_headSent = true;
            m_status = p.status;
        }
        if (p.broken) {
            // The head went out with success; only a cut connection still tells the client.
            logRequest(m_method, m_path, 500, m_exchange->started.elapsed());
            drop();
            return;
        }
        if (!head)
            writeChunk(p.bytes);
        if (p.done) {
            if (!m_http10 && !head)
                m_socket->write("0\r\n\r\n");
            complete(m_status);
            return;
        }
        if (p.bytes.isEmpty())
            return; // the worker is behind: its next piece brings a notice
    }
}

QList<QPair<QByteArray, QByteArray>> HttpConnection::withTiming(QList<QPair<QByteArray, QByteArray>> headers) const
{
    if (const QByteArray timing = m_exchange ? m_exchange->serverTiming() : QByteArray(); !timing.isEmpty())
        headers.append({"Server-Timing", timing});
    return headers;
}

void HttpConnection::writeHead(int status, const QByteArray& contentType, const QList<QPair<QByteArray, QByteArray>>& headers, qint64 length,
                               const QByteArray& body)
{
    QByteArray h = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    if (!contentType.isEmpty())
        h += "Content-Type: " + contentType + "\r\n";
    for (const auto& [k, v] : headers)
        if (isToken(k) && !v.contains('\r') && !v.contains('\n'))
            h += k + ": " + v + "\r\n";
    if (length >= 0)
        h += "Content-Length: " + QByteArray::number(length) + "\r\n";
    else if (length == kChunked && !m_http10)
        h += "Transfer-Encoding: chunked\r\n";
    h += m_keepAlive ? (m_http10 ? "Connection: keep-alive\r\n" : "") : "Connection: close\r\n";
    h += "\r\n";
    // One write for a small answer: one packet, not a head and then its body.
    if (body.size() <= 64 * 1024) {
        m_socket->write(h + body);
    } else {
        m_socket->write(h);
        m_socket->write(body);
    }
    arm(m_limits.requestTimeoutMs);
}

void HttpConnection::writeChunk(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_http10) {
        m_socket->write(bytes);
        return;
    }
    m_socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
}

void HttpConnection::complete(int status)
{
    logRequest(m_method, m_path, status, m_exchange->started.elapsed());
    m_exchange.reset();
    if (!m_keepAlive) {
        closeAfterFlush();
        return;
    }
    m_state = State::flushing;
    if (m_socket->bytesToWrite() == 0)
        nextRequest();
}

void HttpConnection::nextRequest()
{
    m_state = State::reading;
    pauseReading(false);
    arm(m_limits.idleTimeoutMs);
    if (!pending().isEmpty() || m_socket->bytesAvailable() > 0)
        readMore();
}

void HttpConnection::bytesWritten()
{
    if (m_socket->bytesToWrite() > 0) {
        arm(m_limits.requestTimeoutMs); // the client reads: its time runs anew
    } else if (m_state == State::serving) {
        m_deadline.stop(); // waiting for the worker is not the client's delay
    }
    if (m_state == State::serving && m_exchange && m_headSent)
        pump();
    else if (m_state == State::flushing && m_socket->bytesToWrite() == 0)
        nextRequest();
    else if (m_state == State::closing && m_socket->bytesToWrite() == 0 && !qobject_cast<QSslSocket*>(m_socket))
        halfClose();
}

void HttpConnection::refuse(int status, const QByteArray& code, const QString& message)
{
    if (!m_socket)
        return;
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_replayable = false;
    m_keepAlive = false;
    stopClock();
    const QByteArray body = QJsonDocument(ApiError(status, QString::fromLatin1(code), message).json()).toJson(QJsonDocument::Compact);
    writeHead(status, "application/json", {}, body.size(), body);
    logRequest(m_method, m_path, status, 0);
    closeAfterFlush();
}

void HttpConnection::closeAfterFlush()
{
    m_state = State::closing;
    pauseReading(true);
    m_in.clear();
    m_inAt = 0;
    arm(m_limits.requestTimeoutMs);
    if (qobject_cast<QSslSocket*>(m_socket)) {
        m_socket->disconnectFromHost();
        return;
    }
    // A client still sending what was refused reads the answer only if the connection is not
    // reset under it: the sending side is closed once the answer is out, and what still arrives
    // is read and dropped until the client closes too (or its time runs out).
    if (m_socket->bytesToWrite() == 0)
        halfClose();
}

void HttpConnection::halfClose()
{
    if (m_halfClosed)
        return;
    m_halfClosed = true;
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
    pauseReading(false);
    drain();
}

void HttpConnection::drain()
{
    // Read and dropped, so that closing does not reset the answer on its way.
    char scratch[16 * 1024];
    while (m_socket->read(scratch, sizeof scratch) > 0) {
    }
}

void HttpConnection::drop()
{
    m_state = State::closing;
    stopClock();
    if (m_exchange) {
        m_exchange->cancel();
        m_exchange.reset();
    }
    m_socket->abort();
}

void HttpConnection::timedOut()
{
    if (!m_socket)
        return;
    switch (m_state) {
    case State::reading:
        // A connection that sent nothing of a request just ends.
        if (pending().isEmpty() && m_socket->bytesAvailable() == 0 && !m_reader.started()) {
            closeAfterFlush();
            return;
        }
        refuse(408, "PGRST100", QStringLiteral("The request did not arrive in time"));
        return;
    case State::serving:
        // Only a client that stopped reading its answer is dropped; a slow worker is not its fault.
        if (m_socket->bytesToWrite() > 0)
            drop();
        return;
    case State::flushing:
    case State::closing:
        drop();
        return;
    }
}

} // namespace tvb

#include "moc_http_connection.cpp"
