/*
 * Plays the invoice-posting service over loopback HTTP. After start() succeeds, bytes from a
 * socket go through read() and the connection's HTTP reader to handle(), which records the
 * request, checks the token, takes a behaviour and replies. invoiceFor() fills invoices and
 * invoiceOrder together, and these outlast the connections, so a bill posted again on a new socket
 * gets its first number back.
 */
#include "fbr_stand_in.h"

#include "stand_in_http.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

namespace tv::test {

struct FbrStandIn::Connection {
    StandInHttpReader reader;
};

FbrStandIn::FbrStandIn(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {}

FbrStandIn::~FbrStandIn()
{
    for (QTcpSocket* socket : m_connections.keys()) {
        // Detached first, so that the disconnected signal sent during deletion does not reach the
        // handler set in start().
        socket->disconnect(this);
        delete socket;
    }
}

bool FbrStandIn::start()
{
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return false;
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            m_connections.insert(socket, std::make_shared<Connection>());
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_connections.remove(socket);
                socket->deleteLater();
            });
        }
    });
    return true;
}

QString FbrStandIn::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

void FbrStandIn::read(QTcpSocket* socket)
{
    const std::shared_ptr<Connection> c = m_connections.value(socket);
    if (!c)
        return;
    c->reader.feed(socket, [this, socket](StandInRequest in) {
        Request r{std::move(in.method), std::move(in.target), std::move(in.headers), std::move(in.body), {}};
        r.json = QJsonDocument::fromJson(r.body).object();
        handle(socket, std::move(r));
        // False once the socket has left m_connections, as happens when handle() aborts it for a
        // drop.
        return m_connections.contains(socket);
    });
}

// The last part is the count of invoices so far plus one, padded to six digits: POSID 812345 on an
// empty book gives "8123452605FBR000001". toVariant() lets POSID arrive as a JSON number or a
// string.
QString FbrStandIn::invoiceFor(const Request& request)
{
    const QString usin = request.usin();
    if (const auto known = invoices.constFind(usin); known != invoices.cend())
        return *known;
    const QString number = QStringLiteral("%1%2FBR%3")
                               .arg(request.json.value(QStringLiteral("POSID")).toVariant().toString())
                               .arg(QStringLiteral("2605"))
                               .arg(invoices.size() + 1, 6, 10, QLatin1Char('0'));
    invoices.insert(usin, number);
    invoiceOrder.append(usin);
    return number;
}

void FbrStandIn::handle(QTcpSocket* socket, Request request)
{
    // Recorded before the token check, so requests answered 401 are kept too.
    requests.append(request);
    const auto answer = [](QTcpSocket* s, int status, const QByteArray& body) {
        s->write("HTTP/1.1 " + QByteArray::number(status) + " Stand-in\r\nContent-Type: application/json\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    };
    // An empty token refuses everything, even a bare "Bearer " header that would otherwise match.
    if (request.headers.value("authorization") != "Bearer " + token || token.isEmpty()) {
        answer(socket, 401, QByteArrayLiteral(R"({"Message":"Authorization has been denied for this request."})"));
        return;
    }
    // Taken after the token check, so a 401 does not use up an entry of next.
    const Behaviour b = next.isEmpty() ? behaviour : next.takeFirst();
    // Returns before invoiceFor(), so a refused bill has no invoice and a later accepted post
    // makes its first one.
    if (b.kind == Behaviour::Kind::refuse) {
        answer(socket, b.status, b.body);
        return;
    }
    // The authority makes the invoice once it has read the request, whether or not its answer arrives.
    const QString number = invoiceFor(request);
    const QByteArray accepted = QJsonDocument(QJsonObject{{"InvoiceNumber", number},
                                                          {"Code", "100"},
                                                          {"Response", "Fiscal Invoice Number generated successfully."},
                                                          {"Errors", QJsonValue()}})
                                    .toJson(QJsonDocument::Compact);
    switch (b.kind) {
    case Behaviour::Kind::accept:
        answer(socket, 200, accepted);
        break;
    case Behaviour::Kind::delay: {
        QPointer<QTcpSocket> later(socket);
        // The client may hang up during the delay; the invoice stands, and the answer is skipped
        // once the socket is deleted.
        QTimer::singleShot(b.delayMs, this, [later, accepted, answer] {
            if (later)
                answer(later, 200, accepted);
        });
        break;
    }
    case Behaviour::Kind::silent:
        break;
    // abort() closes without sending a reply; posting the same USIN again returns the number made
    // above.
    case Behaviour::Kind::drop:
        socket->abort();
        break;
    // Handled before the invoice was made; listed here so the switch covers each Kind.
    case Behaviour::Kind::refuse:
        break;
    }
}

} // namespace tv::test

#include "moc_fbr_stand_in.cpp"
