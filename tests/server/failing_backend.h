#pragma once
// A loopback address where the backend fails the way a real one does: it takes the connection
// and never answers (a time-out), answers 503, or is not there at all.
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <memory>

namespace tv::test {

class FailingBackend {
public:
    enum class Failure { noAnswer, serverError, unreachable };

    explicit FailingBackend(Failure failure) : m_server(std::make_unique<QTcpServer>())
    {
        m_server->listen(QHostAddress::LocalHost, 0);
        m_url = QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
        if (failure == Failure::unreachable) {
            m_server->close(); // the port is free again: connections are refused
            return;
        }
        QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this, failure] {
            while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                if (failure == Failure::noAnswer)
                    continue; // held open by the server, never written to
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                                  "Content-Length: 2\r\nConnection: close\r\n\r\n{}");
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QString url() const { return m_url; }

    static const char* nameOf(Failure failure)
    {
        switch (failure) {
        case Failure::noAnswer: return "no answer in time";
        case Failure::serverError: return "503 from the backend";
        case Failure::unreachable: return "backend unreachable";
        }
        return "";
    }

private:
    std::unique_ptr<QTcpServer> m_server;
    QString m_url;
};

} // namespace tv::test
