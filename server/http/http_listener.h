#pragma once
// Accepts client connections, plain or TLS, within their limits: so many from one client address,
// so many in all (kept below the process's open-file limit, so accepting never fails for want of
// descriptors and never spins when it does). Passes WebSocket upgrades to the WebSocket server.
#include "http_connection.h"
#include "http_limits.h"

#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QTcpServer>

#include <functional>
#include <memory>
#include <optional>

class QWebSocket;
class QWebSocketServer;

namespace tvb {

class SlowRequests;

class HttpListener : public QTcpServer {
    Q_OBJECT
public:
    HttpListener(const HttpLimits& limits, HttpConnection::Serve serve, QObject* parent = nullptr);
    ~HttpListener() override;

    // Serves HTTPS and WSS only, with the PEM certificate (chain) and key; false with the reason.
    bool useTls(const QString& certFile, const QString& keyFile, QString* error);
    void onWebSocket(std::function<void(std::unique_ptr<QWebSocket>)> accept) { m_acceptWebSocket = std::move(accept); }
    int openConnections() const { return m_open; }
    // Stops listening and ends every connection (the workers answering them stop writing).
    void closeAll();

    // The address limits count: an IPv4 client seen through an IPv6 socket is that IPv4 client.
    static QString clientAddress(const QHostAddress& address);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class ListenerSlot;
    void released(const QString& peer);
    void acceptFailed(QAbstractSocket::SocketError error);

    HttpLimits m_limits;
    HttpConnection::Serve m_serve;
    std::shared_ptr<SlowRequests> m_slow;
    std::function<void(std::unique_ptr<QWebSocket>)> m_acceptWebSocket;
    QWebSocketServer* m_webSockets;
    std::optional<QSslConfiguration> m_tls;
    QHash<QString, int> m_perClient;
    int m_open = 0;
    bool m_full = false;
    QTimer m_retry;
};

} // namespace tvb
