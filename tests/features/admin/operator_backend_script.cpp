#include "operator_backend_script.h"

#include <QtCore/QUrl>
#include <QtNetwork/QTcpSocket>

namespace tv::test {

OperatorBackendScript::OperatorBackendScript()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_buffers.insert(socket, {});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

OperatorBackendScript::~OperatorBackendScript()
{
    for (QTcpSocket* socket : m_buffers.keys()) {
        socket->disconnect(this);
        delete socket;
    }
}

QString OperatorBackendScript::url() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void OperatorBackendScript::on(const QByteArray& method, const QString& targetPart, Reply reply)
{
    m_rules.prepend(Rule{method, targetPart, std::move(reply), false});
}

void OperatorBackendScript::hold(const QByteArray& method, const QString& targetPart)
{
    m_rules.prepend(Rule{method, targetPart, Reply{}, true});
}

void OperatorBackendScript::release(std::optional<Reply> reply)
{
    // The hold rules go, so the same request asked again is answered at once.
    m_rules.removeIf([](const Rule& r) { return r.hold; });
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held& h : held)
        if (h.socket)
            answer(h.socket, reply.value_or(h.reply));
}

QList<OperatorBackendScript::Request> OperatorBackendScript::matching(const QByteArray& method, const QString& targetPart) const
{
    QList<Request> out;
    for (const Request& r : requests)
        if (r.method == method && r.target.contains(targetPart))
            out << r;
    return out;
}

void OperatorBackendScript::answer(QTcpSocket* socket, const Reply& reply)
{
    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\nContent-Type: application/json\r\n"
                  "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body);
}

void OperatorBackendScript::read(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.first().trimmed().split(' ');
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0 && lines[i].left(colon).trimmed().toLower() == "content-length")
                length = lines[i].mid(colon + 1).trimmed().toLongLong();
        }
        if (buffer.size() < end + 4 + length)
            return;
        Request request{first.value(0), QUrl::fromPercentEncoding(first.value(1)), buffer.mid(end + 4, length)};
        buffer.remove(0, end + 4 + length);
        requests.append(request);
        const Rule* rule = nullptr;
        for (const Rule& r : m_rules)
            if (r.method == request.method && request.target.contains(r.targetPart)) {
                rule = &r;
                break;
            }
        if (!rule) {
            answer(socket, Reply{404, R"({"message":"no such route in the script"})"});
            continue;
        }
        if (rule->hold) {
            // The reply a held request gets: the first answering rule below the hold.
            Reply later;
            for (const Rule& r : m_rules)
                if (!r.hold && r.method == request.method && request.target.contains(r.targetPart)) {
                    later = r.reply;
                    break;
                }
            m_held.append(Held{socket, later});
            continue;
        }
        answer(socket, rule->reply);
    }
}

} // namespace tv::test
