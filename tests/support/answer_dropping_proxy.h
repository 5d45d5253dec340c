#pragma once
// A loopback relay in front of the backend that, once told, lets one request through and cuts the
// connection as the server's answer to it comes back: the server did the work, the client never
// hears of it, as when a counter's network drops at the wrong moment.
#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtCore/QUrl>

#include <memory>

namespace tv::test {

class AnswerDroppingProxy {
public:
    explicit AnswerDroppingProxy(const QString& backendUrl) : m_server(std::make_unique<QTcpServer>())
    {
        const QUrl target(backendUrl);
        m_host = target.host();
        m_port = quint16(target.port());
        m_server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] {
            while (QTcpSocket* client = m_server->nextPendingConnection())
                relay(client);
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()); }

    // The next request whose head starts with `requestLine` (say "DELETE /rest/v1/reminders")
    // reaches the server; its answer does not reach the client.
    void dropAnswerOf(const QByteArray& requestLine) { m_armed = requestLine; }
    int answersDropped() const { return m_dropped; }

private:
    void relay(QTcpSocket* client)
    {
        auto* upstream = new QTcpSocket(client);
        auto doomed = std::make_shared<bool>(false);
        upstream->connectToHost(m_host, m_port);
        QObject::connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream, doomed] {
            const QByteArray bytes = client->readAll();
            if (!m_armed.isEmpty() && bytes.contains(m_armed)) {
                m_armed.clear();
                *doomed = true;
            }
            upstream->write(bytes);
        });
        QObject::connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream, doomed] {
            const QByteArray bytes = upstream->readAll();
            if (*doomed) {
                ++m_dropped;
                client->abort();
                client->deleteLater();
                return;
            }
            client->write(bytes);
        });
        QObject::connect(client, &QTcpSocket::disconnected, client, [client] { client->deleteLater(); });
        QObject::connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    }

    std::unique_ptr<QTcpServer> m_server;
    QString m_host;
    quint16 m_port = 0;
    QByteArray m_armed;
    int m_dropped = 0;
};

} // namespace tv::test
