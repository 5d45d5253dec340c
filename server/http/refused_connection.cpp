/*
 * Turns a client away so that it can still read the answer. Closing a socket with unread input can
 * make TCP reset the connection and lose what was sent, so the sending side is shut first and
 * input is discarded until the client closes, too much arrives or the timer fires. Past a cap on
 * such lingering sockets, they are closed directly.
 */
#include "refused_connection.h"

#include <QtNetwork/QTcpSocket>

#include <sys/socket.h>

namespace tvb {

namespace {

int lingering = 0;

} // namespace

void RefusedConnection::refuse(QTcpSocket* socket, const QByteArray& answer)
{
    if (lingering >= kMostLingering || answer.isEmpty()) {
        if (!answer.isEmpty())
            socket->write(answer);
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        // An already unconnected socket may give no further signal, so it is scheduled here too; a
        // repeated deleteLater() does no harm.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
        return;
    }
    new RefusedConnection(socket, answer);
}

RefusedConnection::RefusedConnection(QTcpSocket* socket, const QByteArray& answer) : m_socket(socket)
{
    ++lingering;
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &RefusedConnection::drain);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_socket->bytesToWrite() == 0)
            halfClose();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, &RefusedConnection::end);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &RefusedConnection::end);
    m_linger.setSingleShot(true);
    connect(&m_linger, &QTimer::timeout, this, &RefusedConnection::end);
    m_linger.start(kLinger);
    m_socket->write(answer);
    m_socket->flush();
    // flush() may have sent everything at once; m_halfClosed makes a second call from the signal
    // do nothing.
    if (m_socket->bytesToWrite() == 0)
        halfClose();
}

RefusedConnection::~RefusedConnection()
{
    --lingering;
}

void RefusedConnection::halfClose()
{
    if (m_halfClosed)
        return;
    m_halfClosed = true;
    // The client sees the answer and then the end of it; its own sending still reaches us.
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
}

void RefusedConnection::drain()
{
    m_drained += m_socket->readAll().size();
    if (m_drained > kMostDrained)
        end();
}

void RefusedConnection::end()
{
    m_linger.stop();
    // abort() can emit disconnected, which would enter end() again. Deletion is deferred because
    // this can run inside a signal of the socket, a child of this object.
    disconnect(m_socket, nullptr, this, nullptr);
    m_socket->abort();
    deleteLater();
}

} // namespace tvb

#include "moc_refused_connection.cpp"
