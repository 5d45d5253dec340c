/*
 * Plays the backend for a test from a list of rules kept newest first. The loopback server passes
 * each request to one handler, which logs it in requests and takes the first rule that fits. That
 * rule either answers at once or parks the socket with a reply chosen on arrival, and release()
 * sends the parked replies later. A test sets its rules before the code under test asks, since a
 * request no rule fits gets a 404.
 */
#include "operator_backend_script.h"

#include <QtCore/QUrl>
#include <QtNetwork/QTcpSocket>

namespace tv::test {

OperatorBackendScript::OperatorBackendScript()
{
    m_http.onRequest = [this](QTcpSocket* socket, const LoopbackHttpServer::Request& received) { handle(socket, received); };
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
    // The list is emptied before the first answer goes out, so a request parked from then on waits
    // for the next release().
    const QList<Held> held = std::exchange(m_held, {});
    // A client may drop its connection while parked; the QPointer is then null and the entry is
    // skipped.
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
    LoopbackHttpServer::answer(socket, LoopbackHttpServer::Reply{reply.status, reply.body});
}

void OperatorBackendScript::handle(QTcpSocket* socket, const LoopbackHttpServer::Request& received)
{
    const Request request{received.method, QUrl::fromPercentEncoding(received.target), received.body};
    requests.append(request);
    const Rule* rule = nullptr;
    for (const Rule& r : m_rules)
        if (r.method == request.method && request.target.contains(r.targetPart)) {
            rule = &r;
            break;
        }
    if (!rule) {
        answer(socket, Reply{404, R"({"message":"no such route in the script"})"});
        return;
    }
    if (rule->hold) {
        // The reply a held request gets: the first answering rule below the hold.
        Reply later;
        // With no answering rule below, the parked request keeps the default reply, 200 with "[]".
        for (const Rule& r : m_rules)
            if (!r.hold && r.method == request.method && request.target.contains(r.targetPart)) {
                later = r.reply;
                break;
            }
        m_held.append(Held{socket, later});
        return;
    }
    answer(socket, rule->reply);
}

} // namespace tv::test
