#pragma once
// A canned HTTP server on 127.0.0.1 for the backend client's tests: it records each request
// and answers with the next queued reply, or stays silent when none is queued; or hands each
// request to a handler of the test's own.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtNetwork/QTcpServer>

#include <functional>

namespace tv::test {

class LoopbackHttpServer : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query exactly as sent
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };
    struct Reply {
        int status = 200;
        QByteArray body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer() override;
    QString url() const;

    QList<Request> requests;
    QList<Reply> replies;
    // When set, each request goes here (after it is recorded) instead of to the queued replies.
    std::function<void(QTcpSocket* socket, const Request& request)> onRequest;
    static void answer(QTcpSocket* socket, const Reply& reply);

private:
    void read(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

} // namespace tv::test
