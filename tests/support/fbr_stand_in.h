#pragma once
// A loopback stand-in of the tax authority's invoice-posting service (PostData): it reads each
// request with Boost.Beast's HTTP parser, records it, and answers as the mode says. Like the
// authority it makes one invoice per USIN: a known USIN is answered with the number it was given.
// Like the authority it reads the bearer token first: a missing or wrong one is answered 401 and
// makes no invoice. Modes for the paths the real service takes only now and then: refuse with a status and body,
// answer late, never answer, drop the connection after reading the request (the invoice is made,
// its answer lost).
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <memory>

class QTcpServer;
class QTcpSocket;

namespace tv::test {

class FbrStandIn : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QJsonObject json;                      // the body read as JSON (empty when it is not)
        QString usin() const { return json.value(QStringLiteral("USIN")).toString(); }
    };
    struct Behaviour {
        enum class Kind { accept, refuse, delay, silent, drop } kind = Kind::accept;
        int status = 200;     // refuse
        QByteArray body;      // refuse
        int delayMs = 0;      // delay: then accept
    };
    static Behaviour accept() { return {}; }
    static Behaviour refuse(int status, QByteArray body) { return {Behaviour::Kind::refuse, status, std::move(body), 0}; }
    static Behaviour delay(int ms) { return {Behaviour::Kind::delay, 200, {}, ms}; }
    static Behaviour silent() { return {Behaviour::Kind::silent, 0, {}, 0}; }
    static Behaviour drop() { return {Behaviour::Kind::drop, 0, {}, 0}; }

    explicit FbrStandIn(QObject* parent = nullptr);
    ~FbrStandIn() override;

    bool start();
    // "http://127.0.0.1:<port>" and the two PostData addresses under it.
    QString baseUrl() const;
    QUrl sandboxUrl() const { return QUrl(baseUrl() + QStringLiteral("/api/v1/sandbox/PostData")); }
    QUrl liveUrl() const { return QUrl(baseUrl() + QStringLiteral("/api/Live/PostData")); }

    // The token the shop was issued; every request must carry "Authorization: Bearer <token>".
    QByteArray token = QByteArrayLiteral("rez-token");
    // What every request with the token meets, unless one is waiting in `next` (taken in order).
    Behaviour behaviour;
    QList<Behaviour> next;

    QList<Request> requests;
    // USIN → the invoice number made for it, and the USINs in the order the invoices were made.
    QHash<QString, QString> invoices;
    QStringList invoiceOrder;

private:
    struct Connection;
    void read(QTcpSocket* socket);
    void handle(QTcpSocket* socket, Request request);
    QString invoiceFor(const Request& request);

    QTcpServer* m_server = nullptr;
    QHash<QTcpSocket*, std::shared_ptr<Connection>> m_connections;
};

} // namespace tv::test
