#pragma once
// The request side of the loopback stand-ins of outside services: a connection's bytes read into
// whole requests by Boost.Beast's HTTP parser, as the backend reads its own.
#include <QtCore/QByteArray>
#include <QtCore/QHash>

#include <functional>
#include <memory>

class QTcpSocket;

namespace tv::test {

struct StandInRequest {
    QByteArray method;
    QByteArray target;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

class StandInHttpReader {
public:
    StandInHttpReader();
    ~StandInHttpReader();

    // Reads what the socket has and hands each whole request to take, which answers false when the
    // connection is gone. A malformed request is answered 400 and the connection closed.
    void feed(QTcpSocket* socket, const std::function<bool(StandInRequest)>& take);

private:
    struct Parser;
    std::unique_ptr<Parser> m_parser;
    QByteArray m_pending;
};

} // namespace tv::test
