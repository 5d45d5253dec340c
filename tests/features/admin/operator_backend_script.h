#pragma once
// A loopback backend for the configuration store's tests: each request is answered by the first
// rule that matches its method and target, or held until the test lets it go, so loads that run
// side by side get their own answers and a save can be caught half way.
#include "core/backend/loopback_http_server.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

namespace tv::test {

class OperatorBackendScript : public QObject {
public:
    struct Request {
        QByteArray method;
        QString target; // path and query, percent-decoded
        QByteArray body;
    };
    struct Reply {
        int status = 200;
        QByteArray body = "[]";
    };
    struct Rule {
        QByteArray method;
        QString targetPart; // matched anywhere in the target
        Reply reply;
        bool hold = false;  // parked until release()
    };

    OperatorBackendScript();
    QString url() const { return m_http.url(); }

    // Later rules win over earlier ones with the same method and part.
    void on(const QByteArray& method, const QString& targetPart, Reply reply);
    void hold(const QByteArray& method, const QString& targetPart);
    // Answers every held request with its rule's reply (or this one).
    void release(std::optional<Reply> reply = std::nullopt);
    int heldCount() const { return int(m_held.size()); }

    QList<Request> requests;
    // The requests whose method and target match.
    QList<Request> matching(const QByteArray& method, const QString& targetPart) const;

private:
    struct Held {
        QPointer<QTcpSocket> socket;
        Reply reply;
    };
    void handle(QTcpSocket* socket, const LoopbackHttpServer::Request& received);
    static void answer(QTcpSocket* socket, const Reply& reply);

    LoopbackHttpServer m_http;
    QList<Rule> m_rules;
    QList<Held> m_held;
};

} // namespace tv::test
