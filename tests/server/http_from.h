#pragma once
// A blocking HTTP/1.1 call sent from a chosen loopback address (all of 127.0.0.0/8 reaches the
// server), so a test is a client of its own for the limits the server counts per client.
#include "support/backend_harness.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QUrl>
#include <QtNetwork/QTcpSocket>

namespace tv::test {

// A loopback address no other test of the process talks from.
inline QString freshClientAddress()
{
    static int next = 0;
    ++next;
    return QStringLiteral("127.%1.%2.%3").arg(1 + QRandomGenerator::global()->bounded(250)).arg(next / 250).arg(1 + next % 250);
}

inline HttpAnswer httpFrom(const QString& source, const QByteArray& method, const QString& url, const QByteArray& body,
                           const QList<QPair<QByteArray, QByteArray>>& headers)
{
    HttpAnswer answer;
    const QUrl target(url);
    QTcpSocket socket;
    if (!socket.bind(QHostAddress(source), 0))
        return answer;
    socket.connectToHost(target.host(), quint16(target.port()));
    if (!socket.waitForConnected(10000))
        return answer;
    QByteArray request = method + ' ' + target.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n";
    request += "Host: " + target.authority().toUtf8() + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers)
        request += name + ": " + value + "\r\n";
    if (!body.isEmpty())
        request += "Content-Type: application/json\r\n";
    request += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    socket.write(request);

    QByteArray reply;
    qsizetype headEnd = -1;
    qsizetype wanted = -1;
    while (wanted < 0 || reply.size() < wanted) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(15000))
            break;
        reply += socket.readAll();
        if (headEnd < 0 && (headEnd = reply.indexOf("\r\n\r\n")) >= 0) {
            wanted = headEnd + 4;
            for (const QByteArray& line : reply.left(headEnd).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    wanted += line.mid(15).trimmed().toLongLong();
        }
    }
    if (headEnd < 0)
        return answer;
    answer.status = reply.mid(9, 3).toInt();
    answer.body = reply.mid(headEnd + 4);
    return answer;
}

} // namespace tv::test
