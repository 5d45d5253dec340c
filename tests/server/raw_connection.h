#pragma once
// A bare TCP connection to a server, for tests that send what no well-behaved client would: half
// a request, a body that never ends, a connection that never speaks.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtNetwork/QTcpSocket>

#include <memory>
#include <optional>

namespace tv::test {

inline constexpr qint64 kMiB = 1024 * 1024;

struct RawAnswer {
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body; // chunks joined
    QByteArray header(const QByteArray& name) const;
};

class RawConnection {
public:
    // from: the local address to connect from (another loopback address counts as another
    // client). readBuffer > 0 keeps at most that much unread here until an answer is asked for,
    // so a client that does not read holds the server back as a real one would.
    explicit RawConnection(quint16 port, const QString& from = QStringLiteral("127.0.0.1"), qint64 readBuffer = 0);

    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // Writes and waits until it left (false when the connection is gone).
    bool send(const QByteArray& bytes);
    // Ends this side's sending, as a client does that has nothing more to ask; it still reads.
    void halfClose();
    // The next whole answer within ms (to a HEAD request: its head alone).
    std::optional<RawAnswer> answer(int ms = 15000, bool toHead = false);
    // True when the server closed the connection within ms.
    bool closedWithin(int ms);
    QTcpSocket& socket() { return m_socket; }

private:
    void take();

    QTcpSocket m_socket;
    QByteArray m_in;
    bool m_closed = false;
};

} // namespace tv::test
