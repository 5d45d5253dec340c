#pragma once
// A loopback relay in front of the backend that, once told, lets one request through and holds the
// server's answer to it until the test lets it go: the server answered at one moment, the client
// hears of it at a later one, after whatever the test did meanwhile.
#include "loopback_relay.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtNetwork/QTcpSocket>

#include <memory>

namespace tv::test {

class HeldAnswerProxy {
public:
    explicit HeldAnswerProxy(const QString& backendUrl) : m_listen(backendUrl, [this](QTcpSocket* client) { relay(client); }) {}

    QString url() const { return m_listen.url(); }

    // The next request whose head starts with `requestLine` (say "GET /rest/v1/products") reaches
    // the server; its answer waits here until release().
    void holdAnswerOf(const QByteArray& requestLine) { m_armed = requestLine; }
    // Some of the held answer came from the server.
    bool holding() const { return !m_held.isEmpty(); }
    void release()
    {
        m_releasing = true;
        if (m_holder && !m_held.isEmpty())
            m_holder->write(m_held);
        m_held.clear();
        if (m_holder && m_closeAfter)
            m_holder->disconnectFromHost();
    }

private:
    void relay(QTcpSocket* client)
    {
        QTcpSocket* upstream = m_listen.upstreamFor(client);
        auto held = std::make_shared<bool>(false);
        QObject::connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream, held] {
            const QByteArray bytes = client->readAll();
            if (!m_armed.isEmpty() && bytes.startsWith(m_armed)) {
                m_armed.clear();
                m_holder = client;
                *held = true;
            }
            upstream->write(bytes);
        });
        QObject::connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream, held] {
            const QByteArray bytes = upstream->readAll();
            if (*held && !m_releasing) {
                m_held += bytes;
                return;
            }
            client->write(bytes);
        });
        QObject::connect(client, &QTcpSocket::disconnected, client, [client] { client->deleteLater(); });
        QObject::connect(upstream, &QTcpSocket::disconnected, client, [this, client, held] {
            // The server closed after its answer: the client hears both once the answer goes.
            if (*held && !m_releasing)
                m_closeAfter = true;
            else
                client->disconnectFromHost();
        });
    }

    LoopbackRelay m_listen;
    QByteArray m_armed;
    QPointer<QTcpSocket> m_holder;
    QByteArray m_held;
    bool m_releasing = false;
    bool m_closeAfter = false;
};

} // namespace tv::test
