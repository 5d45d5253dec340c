#pragma once
// A loopback relay in front of the backend that, once told, lets one request through and cuts the
// connection as the server's answer to it comes back: the server did the work, the client never
// hears of it, as when a counter's network drops at the wrong moment.
#include "loopback_relay.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtNetwork/QTcpSocket>

#include <memory>

namespace tv::test {

class AnswerDroppingProxy {
public:
    explicit AnswerDroppingProxy(const QString& backendUrl) : m_listen(backendUrl, [this](QTcpSocket* client) { relay(client); }) {}

    QString url() const { return m_listen.url(); }

    // The next request whose head starts with `requestLine` (say "DELETE /rest/v1/reminders")
    // reaches the server; its answer does not reach the client.
    void dropAnswerOf(const QByteArray& requestLine) { m_armed = requestLine; }
    int answersDropped() const { return m_dropped; }

private:
    void relay(QTcpSocket* client)
    {
        QTcpSocket* upstream = m_listen.upstreamFor(client);
        auto doomed = std::make_shared<bool>(false);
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

    LoopbackRelay m_listen;
    QByteArray m_armed;
    int m_dropped = 0;
};

} // namespace tv::test
