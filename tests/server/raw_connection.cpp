/*
 * Reads raw HTTP answers off a TCP socket, so a test sees exactly what the server sent. Bytes move
 * from the socket into m_in, parseAnswer looks for one whole answer at its front, and answer()
 * removes just the bytes that answer took, leaving any that follow for the next call. Closing is
 * remembered in m_closed, because a body without a stated length ends only there.
 */
#include "raw_connection.h"

#include "support/test_app.h"

#include <sys/socket.h>

namespace tv::test {

namespace {
// The answer at the front of the bytes, and how many bytes it took; nothing while incomplete.
std::optional<std::pair<RawAnswer, qsizetype>> parseAnswer(const QByteArray& in, bool closed, bool toHead)
{
    const qsizetype headEnd = in.indexOf("\r\n\r\n");
    // Returning nothing means "wait for more": the caller keeps its bytes and parses again from
    // the start.
    if (headEnd < 0)
        return std::nullopt;
    RawAnswer a;
    const QList<QByteArray> lines = in.left(headEnd).split('\n');
    // "HTTP/1.1 200 OK" gives 200; a first line without a second word gives 0.
    a.status = lines.first().split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            a.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    qsizetype pos = headEnd + 4;
    if (a.status == 100 || toHead)
        return std::pair{a, pos};
    if (a.header("Transfer-Encoding").compare("chunked", Qt::CaseInsensitive) == 0) {
        // Joined only once every chunk is in, so waiting on a long answer stays cheap.
        QList<std::pair<qsizetype, qint64>> chunks;
        for (;;) {
            const qsizetype eol = in.indexOf("\r\n", pos);
            if (eol < 0)
                return std::nullopt;
            const qint64 size = in.mid(pos, eol - pos).toLongLong(nullptr, 16);
            // The chunk counts only with its closing CRLF. With pos 0, "5\r\nhello\r\n" has eol 1
            // and size 5, so the data starts at 3 and 10 bytes are needed.
            if (in.size() < eol + 2 + size + 2)
                return std::nullopt;
            chunks.append({eol + 2, size});
            pos = eol + 2 + size + 2;
            if (size == 0)
                break;
        }
        for (const auto& [at, size] : chunks)
            a.body += QByteArrayView(in).sliced(at, size);
        return std::pair{a, pos};
    }
    const QByteArray length = a.header("Content-Length");
    if (length.isEmpty()) {
        // These two statuses have no body, so they must not wait for the close as other answers
        // without a length do.
        if (a.status == 204 || a.status == 304)
            return std::pair{a, pos};
        if (!closed)
            return std::nullopt;
        a.body = in.mid(pos);
        return std::pair{a, in.size()};
    }
    const qint64 n = length.toLongLong();
    if (in.size() < pos + n)
        return std::nullopt;
    a.body = in.mid(pos, n);
    return std::pair{a, pos + n};
}
} // namespace

QByteArray RawAnswer::header(const QByteArray& name) const
{
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

RawConnection::RawConnection(quint16 port, const QString& from, qint64 readBuffer)
{
    if (readBuffer > 0)
        m_socket.setReadBufferSize(readBuffer);
    // Binding has to precede connecting, or the system picks the source address itself.
    m_socket.bind(QHostAddress(from));
    QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] { m_closed = true; });
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    // Either outcome ends the wait, so a refused connection also returns; connected() tells which
    // it was.
    waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState || m_socket.state() == QAbstractSocket::UnconnectedState; });
}

void RawConnection::take()
{
    m_in += m_socket.readAll();
}

bool RawConnection::send(const QByteArray& bytes)
{
    if (!connected())
        return false;
    m_socket.write(bytes);
    waitUntil([this] { return m_socket.bytesToWrite() == 0 || !connected(); }, std::chrono::seconds(30));
    return connected() && m_socket.bytesToWrite() == 0;
}

void RawConnection::halfClose()
{
    ::shutdown(int(m_socket.socketDescriptor()), SHUT_WR);
}

std::optional<RawAnswer> RawConnection::answer(int ms, bool toHead)
{
    std::optional<std::pair<RawAnswer, qsizetype>> found;
    // Whatever this connection held back before, an answer is read as fast as it comes.
    m_socket.setReadBufferSize(0);
    bool first = true;
    waitUntil([&] {
        const qsizetype had = m_in.size();
        take();
        // Parses again only when bytes came in or the connection closed. The first pass always
        // parses, since m_in may already hold the next answer.
        if (!first && m_in.size() == had && !m_closed)
            return false;
        first = false;
        found = parseAnswer(m_in, m_closed, toHead);
        // Interim 100 answers are dropped, so the caller gets the final one.
        while (found && found->first.status == 100) {
            m_in.remove(0, found->second);
            found = parseAnswer(m_in, m_closed, toHead);
        }
        return found.has_value();
    }, std::chrono::milliseconds(ms));
    if (!found)
        return std::nullopt;
    m_in.remove(0, found->second);
    return found->first;
}

bool RawConnection::closedWithin(int ms)
{
    return waitUntil([this] {
        // Emptying the socket lets a close behind unread bytes be noticed; what is read stays in
        // m_in for answer().
        take();
        return m_closed || m_socket.state() == QAbstractSocket::UnconnectedState;
    }, std::chrono::milliseconds(ms));
}

} // namespace tv::test
