#pragma once
// The listening end of a test relay in front of the backend: a loopback server that hands each
// new client to the relay's own rule, and the backend's address the rule passes it on to.
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <functional>
#include <memory>

namespace tv::test {

class LoopbackRelay {
public:
    LoopbackRelay(const QString& backendUrl, std::function<void(QTcpSocket* client)> relay)
        : m_server(std::make_unique<QTcpServer>()), m_relay(std::move(relay))
    {
        const QUrl target(backendUrl);
        m_host = target.host();
        m_port = quint16(target.port());
        m_server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] {
            while (QTcpSocket* client = m_server->nextPendingConnection())
                m_relay(client);
        });
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()); }
    // A connection to the backend, owned by the client it serves.
    QTcpSocket* upstreamFor(QTcpSocket* client) const
    {
        auto* upstream = new QTcpSocket(client);
        upstream->connectToHost(m_host, m_port);
        return upstream;
    }

private:
    std::unique_ptr<QTcpServer> m_server;
    std::function<void(QTcpSocket*)> m_relay;
    QString m_host;
    quint16 m_port = 0;
};

} // namespace tv::test
