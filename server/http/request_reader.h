#pragma once
// Reads HTTP/1.1 requests out of a connection's bytes, one after another, with Boost.Beast's strict
// parser: a head within its size, then a body by length or in chunks within its limit. What the
// parser lets through and this server still refuses (folded headers, transfer codings other than
// chunked or any on HTTP/1.0, too many headers, a field too long to keep, a missing or repeated
// Host, a target that is no path) is refused here too, so the connection only moves bytes and
// keeps time. Nothing the parser throws leaves it: that too is a refusal. No socket: it reads
// what it is given, which is also how it is fuzzed.
#include "http_limits.h"
#include "http_types.h"

#include <QtCore/QByteArrayView>

#include <memory>

namespace tvb {

class RequestReader {
public:
    enum class Step {
        more,    // everything given was taken; the request is not whole yet
        head,    // the head is read: request() holds everything but the body
        done,    // the request is whole: take() it
        refused, // the request is unusable: answer refusal() and close
    };
    struct Refusal {
        int status = 400;
        QByteArray code = "PGRST100";
        QString message;
        // What the parser threw, when the refusal answers a throw: a fault of this reader's
        // (something it let through that the parser cannot hold), worth a line in the log.
        QString thrown;
    };

    // The longest field, name and value together, of a head or a trailer: the parser keeps a
    // field's name and its value in 64 KiB each and throws past that, so longer ones are refused
    // before it sees them.
    static constexpr int kMaxField = 60 * 1024;

    explicit RequestReader(const HttpLimits& limits);
    ~RequestReader();

    // Reads from in what belongs to the current request; *used says how much (the rest belongs to
    // the next request, or is not yet enough to go on with). After head, call again for the body.
    Step read(QByteArrayView in, qsizetype* used);

    const Request& request() const { return m_request; }
    // The whole request; the reader starts on the next one.
    Request take();

    bool headDone() const { return m_headDone; }
    // Some of the current request has been taken (empty lines before it aside).
    bool started() const;
    bool http10() const { return m_http10; }
    bool keepAlive() const { return m_keepAlive; }
    bool upgradesToWebSocket() const { return m_webSocket; }
    // The client waits for "100 Continue" before it sends the body.
    bool expectsContinue() const { return m_expectsContinue; }
    const Refusal& refusal() const { return m_refusal; }

private:
    struct Parser;

    Step readHead(QByteArrayView in, qsizetype* used);
    Step readBody(QByteArrayView in, qsizetype* used);
    Step headRead(QByteArrayView fields);
    Step refuseTooLarge();
    Step refuseLongTrailer();
    Step refuse(int status, const QString& message, const QByteArray& code = "PGRST100");
    void restart();

    HttpLimits m_limits;
    std::unique_ptr<Parser> m_parser;
    Request m_request;
    Refusal m_refusal;
    bool m_headDone = false;
    bool m_http10 = false;
    bool m_keepAlive = true;
    bool m_webSocket = false;
    bool m_expectsContinue = false;
};

} // namespace tvb
