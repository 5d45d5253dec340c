#pragma once
// A connection refused at once (its address holds too many): it is told 429 and its sending
// side is half-closed, then whatever the client still sends (the rest of a request body) is read
// and dropped for a bounded time, so the client reads the answer instead of a reset connection.
#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <chrono>

class QTcpSocket;

namespace tvb {

class RefusedConnection : public QObject {
    Q_OBJECT
public:
    // How long and how much a refused client may go on sending before the connection is cut.
    static constexpr std::chrono::seconds kLinger{2};
    static constexpr qint64 kMostDrained = 8 * 1024 * 1024;
    // At most this many refused connections linger at once; past it one is closed at once.
    static constexpr int kMostLingering = 64;

    // Takes the socket. `answer` is written first (empty: none, as over TLS before the handshake).
    static void refuse(QTcpSocket* socket, const QByteArray& answer);

private:
    RefusedConnection(QTcpSocket* socket, const QByteArray& answer);
    ~RefusedConnection() override;
    void halfClose();
    void drain();
    void end();

    QTcpSocket* m_socket;
    QTimer m_linger;
    qint64 m_drained = 0;
    bool m_halfClosed = false;
};

} // namespace tvb
