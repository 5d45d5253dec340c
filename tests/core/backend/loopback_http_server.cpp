/*
 * Collects the bytes of each connection in a buffer of its own and cuts complete HTTP requests out
 * of it. read() records a request first, then passes it to onRequest if that is set, or else
 * answers with the next queued reply. It is driven by Qt signals, so an event loop has to run
 * while a test waits.
 */
#include "loopback_http_server.h"

#include <QtNetwork/QTcpSocket>

namespace tv::test {

LoopbackHttpServer::LoopbackHttpServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_buffers.insert(socket, {});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                // The socket is still emitting this signal, so it can't be deleted on the spot.
                socket->deleteLater();
            });
        }
    });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The sockets go first, while the buffers their handlers touch still exist.
    for (QTcpSocket* socket : m_buffers.keys()) {
        // Deleting an open socket can emit disconnected, whose handler must not run on a
        // half-destroyed object.
        socket->disconnect(this);
        delete socket;
    }
}

QString LoopbackHttpServer::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LoopbackHttpServer::read(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        // Without the blank line the headers are incomplete; the bytes stay buffered until more
        // arrive.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing header reads as 0, so a GET ends at its blank line. With end at 60 and a
        // length of 7, the request is complete at 71 bytes.
        const qsizetype length = request.headers.value("content-length").toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        // Removes this request alone; the start of a following one stays for the next round.
        buffer.remove(0, end + 4 + length);
        requests.append(request);
        if (onRequest) {
            onRequest(socket, request);
            continue;
        }
        if (replies.isEmpty())
            continue;
        answer(socket, replies.takeFirst());
    }
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const Reply& reply)
{
    // The connection stays open, so the client needs the length to know where the body ends.
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " Canned\r\nContent-Type: application/json\r\n"
                  "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
}

} // namespace tv::test
