#include "http_connection.h"

#include "access_log.h"
#include "api_error.h"
#include "http_exchange.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrl>
#include <QtNetwork/QSslSocket>

#include <cctype>
#include <limits>
#include <sys/socket.h>

namespace tvb {

namespace {

constexpr int kLineLimit = 1024;          // a chunk's size line
constexpr int kTrailerLimit = 8 * 1024;   // the fields after the last chunk
constexpr int kMaxHeaders = 100;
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

bool hasToken(const QByteArray& list, const char* token)
{
    for (const QByteArray& t : list.split(','))
        if (t.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, QString peer, const HttpLimits& limits, QObject* loop, Serve serve, Upgrade upgrade,
                               QObject* parent)
    : QObject(parent), m_socket(socket), m_limits(limits), m_loop(loop), m_serve(std::move(serve)), m_upgrade(std::move(upgrade)),
      m_peer(std::move(peer))
{
    m_socket->setParent(this);
    // Answers go out whole as soon as they are written, not after the client's delayed ACK.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Past the head's limit the socket stops reading from the network instead of buffering on.
    m_socket->setReadBufferSize(2 * qint64(m_limits.maxHead));
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, &HttpConnection::timedOut);
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &HttpConnection::bytesWritten);
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    // A new connection has the request's time to send its head (and finish its TLS handshake).
    m_headClock = true;
    arm(m_limits.requestTimeoutMs);
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        deleteLater();
    else if (m_socket->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpConnection::readMore);
}

HttpConnection::~HttpConnection()
{
    if (m_exchange)
        m_exchange->cancel();
}

void HttpConnection::arm(int ms)
{
    m_deadline.start(ms);
}

void HttpConnection::readMore()
{
    if (!m_socket)
        return;
    for (;;) {
        bool more = false;
        switch (m_state) {
        case State::head: more = readHead(); break;
        case State::body: more = readBody(); break;
        case State::chunkSize: more = readChunkSize(); break;
        case State::chunkData: more = readChunkData(); break;
        case State::chunkEnd: more = readChunkEnd(); break;
        case State::trailer: more = readTrailer(); break;
        case State::closing:
            // Read and dropped, so that closing does not reset the answer on its way.
            m_socket->skip(m_socket->bytesAvailable());
            return;
        case State::serving:
        case State::flushing:
            return; // the next request waits in the socket
        }
        if (!more || !m_socket)
            return;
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
    m_in += m_socket->read(upTo - have);
    return true;
}

void HttpConnection::progressed()
{
    arm(m_limits.requestTimeoutMs);
}

bool HttpConnection::readHead()
{
    if (pending().isEmpty() && !m_socket->isTransactionStarted()) {
        // Kept in the socket until the head is read, so an upgrade can hand it on untouched.
        m_socket->startTransaction();
        m_replayable = true;
    }
    fill(qsizetype(m_limits.maxHead) + 1);
    // Empty lines between requests are allowed.
    qsizetype blank = 0;
    while (pending().sliced(blank).startsWith("\r\n"))
        blank += 2;
    if (blank > 0) {
        consume(blank);
        m_replayable = false;
    }
    const QByteArrayView in = pending();
    if (in.isEmpty())
        return false;
    if (!m_headClock) {
        m_headClock = true;
        arm(m_limits.requestTimeoutMs);
    }
    const qsizetype end = in.indexOf("\r\n\r\n", qMax<qsizetype>(0, m_scanned - 3));
    if (end < 0 || end + 4 > m_limits.maxHead) {
        m_scanned = in.size();
        if (in.size() > m_limits.maxHead || end >= 0) {
            const qsizetype firstLine = in.indexOf("\r\n");
            const bool lineTooLong = firstLine < 0 || firstLine > m_limits.maxHead;
            refuse(lineTooLong ? 414 : 431, "PGRST100",
                   QStringLiteral("The request line and headers are longer than %1 bytes").arg(m_limits.maxHead));
        }
        return false;
    }
    return parseHead(end);
}

bool HttpConnection::parseHead(qsizetype end)
{
    const QList<QByteArray> lines = pending().first(end).toByteArray().split('\n');
    const auto bad = [this](const QString& why) {
        refuse(400, "PGRST100", why);
        return false;
    };
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    if (start.size() != 3 || !isToken(start[0]))
        return bad(QStringLiteral("Malformed request line"));
    if (start[2] != "HTTP/1.1" && start[2] != "HTTP/1.0") {
        refuse(505, "PGRST100", QStringLiteral("Only HTTP/1.1 is spoken here"));
        return false;
    }
    m_request = Request{};
    m_request.method = start[0];
    m_http10 = start[2] == "HTTP/1.0";
    const QByteArray& target = start[1];
    QUrl url;
    if (target.startsWith('/'))
        url = QUrl::fromEncoded("http://host" + target);
    else if (target.startsWith("http://") || target.startsWith("https://"))
        url = QUrl::fromEncoded(target);
    if (!url.isValid() || url.path().isEmpty())
        return bad(QStringLiteral("Malformed request target"));
    m_request.path = url.path(QUrl::FullyDecoded);
    m_request.query = QUrlQuery(url);
    m_request.peer = m_peer;

    QByteArray length;
    QByteArray transfer;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith(' ') || line.startsWith('\t'))
            return bad(QStringLiteral("Folded header lines are not accepted"));
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
            return bad(QStringLiteral("Malformed header line"));
        if (m_request.headers.size() >= kMaxHeaders) {
            refuse(431, "PGRST100", QStringLiteral("More than %1 headers").arg(kMaxHeaders));
            return false;
        }
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            if (!length.isEmpty() && length != value)
                return bad(QStringLiteral("Conflicting Content-Length headers"));
            length = value;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            transfer = transfer.isEmpty() ? value : transfer + ',' + value;
        }
        m_request.headers.append({name, value});
    }
    m_method = m_request.method;
    m_path = m_request.path;
    const QByteArray connection = m_request.header("Connection");
    m_keepAlive = m_http10 ? hasToken(connection, "keep-alive") : !hasToken(connection, "close");

    if (m_request.method == "GET" && hasToken(m_request.header("Upgrade"), "websocket")) {
        handOver();
        return false;
    }

    consume(end + 4);
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_replayable = false;
    m_scanned = 0;

    // A length and a chunked body together are how requests are smuggled past proxies.
    if (!transfer.isEmpty() && !length.isEmpty())
        return bad(QStringLiteral("Content-Length and Transfer-Encoding together"));
    const bool expectsContinue = !m_http10 && m_request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0;
    if (!transfer.isEmpty()) {
        if (transfer.compare("chunked", Qt::CaseInsensitive) != 0) {
            refuse(501, "PGRST100", QStringLiteral("Only chunked transfer coding is accepted"));
            return false;
        }
        if (expectsContinue)
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        m_state = State::chunkSize;
        progressed();
        return true;
    }
    qint64 bytes = 0;
    if (!length.isEmpty()) {
        for (char c : length)
            if (c < '0' || c > '9')
                return bad(QStringLiteral("Malformed Content-Length"));
        bytes = length.size() > 18 ? std::numeric_limits<qint64>::max() : length.toLongLong();
    }
    // Refused on its announced length, before a byte of it is read.
    if (bytes > m_limits.maxBody) {
        refuse(413, "PGRST413", QStringLiteral("Request body too large (limit %1 MiB)").arg(m_limits.maxBody / (1024 * 1024)));
        return false;
    }
    if (bytes == 0) {
        dispatch();
        return false;
    }
    if (expectsContinue)
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_remaining = bytes;
    m_state = State::body;
    progressed();
    return true;
}

void HttpConnection::handOver()
{
    if (!m_replayable) {
        refuse(400, "PGRST100", QStringLiteral("A WebSocket upgrade must begin its connection's input"));
        return;
    }
    m_socket->rollbackTransaction();
    m_deadline.stop();
    m_socket->disconnect(this);
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    socket->setParent(nullptr);
    m_upgrade(socket);
    deleteLater();
}

bool HttpConnection::takeBody()
{
    bool got = false;
    if (const qsizetype n = qMin<qint64>(pending().size(), m_remaining); n > 0) {
        m_request.body += pending().first(n);
        consume(n);
        m_remaining -= n;
        got = true;
    }
    while (m_remaining > 0 && m_socket->bytesAvailable() > 0) {
        const QByteArray part = m_socket->read(qMin(m_remaining, kReadStep));
        m_request.body += part;
        m_remaining -= part.size();
        got = true;
    }
    if (got)
        progressed();
    return m_remaining == 0;
}

bool HttpConnection::readBody()
{
    if (!takeBody())
        return false;
    dispatch();
    return false;
}

bool HttpConnection::takeLine(QByteArray* line, int limit)
{
    qsizetype eol = pending().indexOf("\r\n");
    while (eol < 0) {
        if (pending().size() > limit) {
            refuse(400, "PGRST100", QStringLiteral("Malformed chunked body"));
            return false;
        }
        if (!fill(limit + 2))
            return false;
        eol = pending().indexOf("\r\n");
    }
    *line = pending().first(eol).toByteArray();
    consume(eol + 2);
    progressed();
    return true;
}

bool HttpConnection::readChunkSize()
{
    QByteArray line;
    if (!takeLine(&line, kLineLimit))
        return false;
    const qsizetype semicolon = line.indexOf(';');
    const QByteArray digits = (semicolon >= 0 ? line.left(semicolon) : line).trimmed();
    bool ok = !digits.isEmpty() && digits.size() <= 15;
    for (char c : digits)
        ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    if (!ok) {
        refuse(400, "PGRST100", QStringLiteral("Malformed chunk size"));
        return false;
    }
    const qint64 size = digits.toLongLong(nullptr, 16);
    // Counted while it arrives: the body is refused the moment it would pass the limit.
    if (m_request.body.size() + size > m_limits.maxBody) {
        refuse(413, "PGRST413", QStringLiteral("Request body too large (limit %1 MiB)").arg(m_limits.maxBody / (1024 * 1024)));
        return false;
    }
    if (size == 0) {
        m_trailerBytes = 0;
        m_state = State::trailer;
    } else {
        m_remaining = size;
        m_state = State::chunkData;
    }
    return true;
}

bool HttpConnection::readChunkData()
{
    if (!takeBody())
        return false;
    m_state = State::chunkEnd;
    return true;
}

bool HttpConnection::readChunkEnd()
{
    fill(2);
    if (pending().size() < 2)
        return false;
    if (!pending().startsWith("\r\n")) {
        refuse(400, "PGRST100", QStringLiteral("Malformed chunked body"));
        return false;
    }
    consume(2);
    m_state = State::chunkSize;
    return true;
}

bool HttpConnection::readTrailer()
{
    QByteArray line;
    while (takeLine(&line, kLineLimit)) {
        if (line.isEmpty()) {
            dispatch();
            return false;
        }
        m_trailerBytes += int(line.size()) + 2;
        if (m_trailerBytes > kTrailerLimit) {
            refuse(431, "PGRST100", QStringLiteral("Chunked body trailer too long"));
            return false;
        }
    }
    return false;
}

void HttpConnection::dispatch()
{
    m_state = State::serving;
    m_deadline.stop();
    m_headSent = false;
    m_status = 0;
    auto exchange = std::make_shared<HttpExchange>(m_loop, this);
    exchange->request = std::move(m_request);
    exchange->request.stream = exchange.get();
    m_request = Request{};
    m_exchange = exchange;
    m_serve(exchange);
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
            writeHead(r.status, withBody ? r.contentType : QByteArray(), r.headers, withBody ? r.body.size() : kNoBody,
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
            writeHead(p.status, p.contentType, {}, kChunked);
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
    m_state = State::head;
    m_headClock = false;
    m_scanned = 0;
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
    const QByteArray body = QJsonDocument(ApiError(status, QString::fromLatin1(code), message).json()).toJson(QJsonDocument::Compact);
    writeHead(status, "application/json", {}, body.size(), body);
    logRequest(m_method, m_path, status, 0);
    closeAfterFlush();
}

void HttpConnection::closeAfterFlush()
{
    m_state = State::closing;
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
    readMore();
}

void HttpConnection::drop()
{
    m_state = State::closing;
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
    case State::head:
        // A connection that sent nothing of a request just ends.
        if (pending().isEmpty() && m_socket->bytesAvailable() == 0) {
            closeAfterFlush();
            return;
        }
        refuse(408, "PGRST100", QStringLiteral("The request did not arrive in time"));
        return;
    case State::body:
    case State::chunkSize:
    case State::chunkData:
    case State::chunkEnd:
    case State::trailer:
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
