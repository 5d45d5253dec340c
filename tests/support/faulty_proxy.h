#pragma once
// A loopback relay in front of the backend for one counter, with the faults of a shop's network:
// while it is down no connection gets through (the counter is offline as far as the server goes),
// and while faults are on, an answer is cut as it comes back now and then: the server did the
// work, the counter never hears of it. The faults come from a seeded generator, so a run repeats.
#include "loopback_relay.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QRandomGenerator>
#include <QtNetwork/QTcpSocket>

#include <memory>

namespace tv::test {

class FaultyProxy {
public:
    FaultyProxy(const QString& backendUrl, quint32 seed) : m_listen(backendUrl, [this](QTcpSocket* client) { relay(client); }), m_random(seed) {}
    ~FaultyProxy() { cutAll(); }

    QString url() const { return m_listen.url(); }

    // Down: every open connection is cut and new ones are closed at once.
    void setDown(bool down)
    {
        m_down = down;
        if (down)
            cutAll();
    }
    bool isDown() const { return m_down; }
    // The share of answers (in percent) cut on their way back.
    void setCutPercent(int percent) { m_cutPercent = percent; }
    int cuts() const { return m_cuts; }

private:
    void relay(QTcpSocket* client)
    {
        if (m_down) {
            client->abort();
            client->deleteLater();
            return;
        }
        QTcpSocket* upstream = m_listen.upstreamFor(client);
        m_open.append(client);
        QObject::connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] { upstream->write(client->readAll()); });
        QObject::connect(upstream, &QTcpSocket::readyRead, client, [this, client, upstream] {
            const QByteArray bytes = upstream->readAll();
            if (m_cutPercent > 0 && int(m_random.bounded(100)) < m_cutPercent) {
                ++m_cuts;
                cut(client);
                return;
            }
            client->write(bytes);
        });
        QObject::connect(client, &QTcpSocket::disconnected, client, [this, client] { cut(client); });
        QObject::connect(upstream, &QTcpSocket::disconnected, client, [this, client] { cut(client); });
    }
    void cut(QTcpSocket* client)
    {
        m_open.removeAll(client);
        client->abort();
        client->deleteLater();
    }
    void cutAll()
    {
        const QList<QPointer<QTcpSocket>> open = m_open;
        for (const QPointer<QTcpSocket>& c : open)
            if (c)
                cut(c);
        m_open.clear();
    }

    LoopbackRelay m_listen;
    QRandomGenerator m_random;
    bool m_down = false;
    int m_cutPercent = 0;
    int m_cuts = 0;
    QList<QPointer<QTcpSocket>> m_open;
};

} // namespace tv::test
