#pragma once
// A loopback relay in front of the backend that holds back the server's answers to requests whose
// head starts with a given line until the client has sent two of them: it tells whether a client
// sends its next request before it has the answer to the one before. Past a bound it lets the
// answers go anyway (within the client's own timeout), so a client that waits for each answer is
// slowed, never stuck.
#include "loopback_relay.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpSocket>

#include <memory>

namespace tv::test {

class AnswerHoldingProxy {
public:
    AnswerHoldingProxy(const QString& backendUrl, QByteArray requestLine, int boundMs = 10000)
        : m_listen(backendUrl, [this](QTcpSocket* client) { relay(client); }), m_requestLine(std::move(requestLine))
    {
        m_bound.setSingleShot(true);
        m_bound.setInterval(boundMs);
        QObject::connect(&m_bound, &QTimer::timeout, [this] { release(); });
    }

    QString url() const { return m_listen.url(); }
    // Whether a second such request came while the answer to the first was held.
    bool secondCameBeforeFirstAnswer() const { return m_overlapped; }
    int requestsSeen() const { return m_seen; }

private:
    struct Held {
        QPointer<QTcpSocket> client;
        QByteArray bytes;
    };

    void relay(QTcpSocket* client)
    {
        QTcpSocket* upstream = m_listen.upstreamFor(client);
        QObject::connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream] {
            const QByteArray bytes = client->readAll();
            for (qsizetype at = bytes.indexOf(m_requestLine); at >= 0; at = bytes.indexOf(m_requestLine, at + 1)) {
                if (++m_seen == 1 && !m_released) {
                    m_holding = true;
                    m_bound.start();
                } else if (m_holding) {
                    m_overlapped = true;
                    release();
                }
            }
            upstream->write(bytes);
        });
        QObject::connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream] {
            const QByteArray bytes = upstream->readAll();
            if (m_holding)
                m_held.append({client, bytes});
            else
                client->write(bytes);
        });
        QObject::connect(client, &QTcpSocket::disconnected, client, [client] { client->deleteLater(); });
        QObject::connect(upstream, &QTcpSocket::disconnected, client, [this, client] {
            if (!m_holding)
                client->disconnectFromHost();
        });
    }

    void release()
    {
        m_holding = false;
        m_released = true;
        m_bound.stop();
        for (const Held& h : std::as_const(m_held))
            if (h.client)
                h.client->write(h.bytes);
        m_held.clear();
    }

    LoopbackRelay m_listen;
    QByteArray m_requestLine;
    QTimer m_bound;
    QList<Held> m_held;
    int m_seen = 0;
    bool m_holding = false;
    bool m_released = false;
    bool m_overlapped = false;
};

} // namespace tv::test
