// The HTTP front under clients that misbehave: bodies past the limit (announced or streamed),
// fields too long to keep, requests without their Host, requests that stop halfway, connections
// that never speak or never go, one address opening too many, a handler that throws, and a
// process at its open-file limit. Each is cut off without holding the server, which keeps
// answering everyone else.
#include "backend_process.h"
#include "http/http_exchange.h"
#include "http/http_listener.h"
#include "http/request_reader.h"
#include "raw_connection.h"
#include "server_fixture.h"
#include "support/test_app.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tv::test {
namespace {

QByteArray head(const QByteArray& method, const QByteArray& path, const QList<QByteArray>& fields = {})
{
    QByteArray h = method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + BackendHarness::publishableKey().toUtf8() + "\r\n";
    for (const QByteArray& f : fields)
        h += f + "\r\n";
    return h + "\r\n";
}

class HttpLimitsTest : public ServerTest {
protected:
    std::unique_ptr<BackendProcess> serverWith(const QStringList& arguments, int openFileLimit = 0)
    {
        BackendProcessOptions o;
        o.arguments = QStringList{"--db-pool", "2"} + arguments;
        o.openFileLimit = openFileLimit;
        auto p = std::make_unique<BackendProcess>(*harness, o);
        EXPECT_TRUE(p->started()) << p->error().toStdString();
        return p;
    }

    static int healthOf(const BackendProcess& server)
    {
        return httpCall("GET", server.baseUrl() + "/health", {}, {{"apikey", BackendHarness::publishableKey().toUtf8()}}).status;
    }
};

TEST_F(HttpLimitsTest, BodiesPastTheLimitAreRefusedWhileTheyArrive)
{
    const auto server = serverWith({});
    ASSERT_TRUE(server->started());
    const Owner a = newOwner("Ali");
    const QByteArray auth = "Authorization: Bearer " + a.accessToken.toUtf8();

    // Announced: refused on the head alone, before a byte of 1.5 GB is sent.
    RawConnection announced(server->port());
    // (The answer may come back, and the connection close, before the send completes here.)
    announced.send(head("POST", "/rest/v1/customers", {auth, "Content-Type: application/json", "Content-Length: 1610612736"}));
    const auto refused = announced.answer();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->status, 413);
    EXPECT_TRUE(refused->body.contains("PGRST413"));
    EXPECT_TRUE(announced.closedWithin(15000));

    // Streamed in chunks with no length: counted as it comes and cut off at the limit, long
    // before the 128 MiB this client would send.
    RawConnection streamed(server->port());
    ASSERT_TRUE(streamed.send(head("POST", "/rest/v1/customers", {auth, "Content-Type: application/json", "Transfer-Encoding: chunked"})));
    const QByteArray chunk = QByteArray::number(kMiB, 16) + "\r\n" + QByteArray(kMiB, 'x') + "\r\n";
    qint64 sent = 0;
    std::optional<RawAnswer> cut;
    while (sent < 128 * kMiB && streamed.connected() && !cut) {
        streamed.send(chunk);
        sent += kMiB;
        if (streamed.socket().bytesAvailable() > 0)
            cut = streamed.answer(100);
    }
    if (!cut)
        cut = streamed.answer();
    ASSERT_TRUE(cut.has_value()) << "sent " << sent / kMiB << " MiB";
    EXPECT_EQ(cut->status, 413);
    EXPECT_LT(sent, 64 * kMiB);
    EXPECT_TRUE(streamed.closedWithin(15000));

    // Never more than the limit held at once.
    EXPECT_LT(server->peakMemory(), 200 * kMiB) << "peak " << server->peakMemory() / kMiB << " MiB";
    EXPECT_EQ(healthOf(*server), 200);
}

TEST_F(HttpLimitsTest, BodiesWithinTheLimitArriveByLengthOrInChunks)
{
    const auto server = serverWith({});
    ASSERT_TRUE(server->started());
    const Owner a = newOwner("Ali");
    const QByteArray auth = "Authorization: Bearer " + a.accessToken.toUtf8();
    auto customer = [&](const char* name) {
        return QJsonDocument(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", a.businessId},
                                         {"name", name}, {"phone_number", "0300"}})
            .toJson(QJsonDocument::Compact);
    };
    RawConnection c(server->port());
    // In chunks, after asking to continue; then by length on the same connection.
    const QByteArray body = customer("Khalid");
    ASSERT_TRUE(c.send(head("POST", "/rest/v1/customers",
                            {auth, "Content-Type: application/json", "Transfer-Encoding: chunked", "Expect: 100-continue"})));
    ASSERT_TRUE(c.send(QByteArray::number(10, 16) + "\r\n" + body.left(10) + "\r\n" + QByteArray::number(body.size() - 10, 16) + "\r\n" +
                       body.mid(10) + "\r\n0\r\n\r\n"));
    const auto chunked = c.answer();
    ASSERT_TRUE(chunked.has_value());
    EXPECT_EQ(chunked->status, 201) << chunked->body.toStdString();
    const QByteArray second = customer("Bilal");
    // Two requests in one write come back in order.
    ASSERT_TRUE(c.send(head("POST", "/rest/v1/customers",
                            {auth, "Content-Type: application/json", "Content-Length: " + QByteArray::number(second.size())}) +
                       second + head("GET", "/rest/v1/customers?select=name&order=name&business_id=eq." + a.businessId.toUtf8(), {auth})));
    const auto byLength = c.answer();
    ASSERT_TRUE(byLength.has_value());
    EXPECT_EQ(byLength->status, 201) << byLength->body.toStdString();
    const auto listed = c.answer();
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(listed->body).array(), (QJsonArray{QJsonObject{{"name", "Bilal"}}, QJsonObject{{"name", "Khalid"}}}));
    EXPECT_TRUE(c.connected()) << "kept alive";

    // Smuggling shapes are refused.
    RawConnection both(server->port());
    both.send(head("POST", "/rest/v1/customers", {auth, "Content-Length: 5", "Transfer-Encoding: chunked"}));
    const auto smuggled = both.answer();
    ASSERT_TRUE(smuggled.has_value());
    EXPECT_EQ(smuggled->status, 400);
}

TEST_F(HttpLimitsTest, EachShapeOfRequestGetsItsHonestAnswer)
{
    const auto server = serverWith({});
    ASSERT_TRUE(server->started());
    struct Case {
        const char* what;
        QByteArray request;
        int status;
        bool closes;
        int thenStatus = 0; // of a second request in the same write
    };
    const QByteArray key = "apikey: " + BackendHarness::publishableKey().toUtf8() + "\r\n";
    const QByteArray host = "Host: 127.0.0.1\r\n";
    const Case cases[] = {
        {"HEAD", "HEAD /health HTTP/1.1\r\nHost: x\r\n" + key + "\r\n", 200, false},
        {"HEAD then GET on one connection", "HEAD /health HTTP/1.1\r\n" + host + key + "\r\nGET /nothing HTTP/1.1\r\n" + host + key + "\r\n", 200, false, 404},
        {"HTTP/1.0", "GET /health HTTP/1.0\r\n" + key + "\r\n", 200, true},
        {"HTTP/1.1 asking to close", "GET /health HTTP/1.1\r\n" + host + "Connection: close\r\n" + key + "\r\n", 200, true},
        {"another version", "GET /health HTTP/2.0\r\n\r\n", 505, true},
        {"no version", "GET /health\r\n\r\n", 400, true},
        {"a folded header", "GET /health HTTP/1.1\r\n" + host + "X-A: 1\r\n  2\r\n\r\n", 400, true},
        {"a request line past the limit", "GET /" + QByteArray(300 * 1024, 'a') + " HTTP/1.1\r\n\r\n", 414, true},
        {"headers past the limit", "GET /health HTTP/1.1\r\n" + host + "X-Pad: " + QByteArray(300 * 1024, 'p') + "\r\n\r\n", 431, true},
        {"a transfer coding other than chunked", "POST /health HTTP/1.1\r\n" + host + "Transfer-Encoding: gzip\r\n\r\n", 501, true},
        {"a length that is no number", "POST /health HTTP/1.1\r\n" + host + "Content-Length: 12abc\r\n\r\n", 400, true},
    };
    for (const Case& c : cases) {
        RawConnection raw(server->port());
        raw.send(c.request);
        const auto a = raw.answer(15000, c.request.startsWith("HEAD"));
        ASSERT_TRUE(a.has_value()) << c.what;
        EXPECT_EQ(a->status, c.status) << c.what;
        EXPECT_TRUE(a->body.isEmpty() || !c.request.startsWith("HEAD")) << c.what;
        if (c.thenStatus) {
            const auto then = raw.answer();
            ASSERT_TRUE(then.has_value()) << c.what;
            EXPECT_EQ(then->status, c.thenStatus) << c.what;
        }
        if (c.closes)
            EXPECT_TRUE(raw.closedWithin(15000)) << c.what;
        else
            EXPECT_FALSE(raw.closedWithin(300)) << c.what;
    }
    EXPECT_EQ(healthOf(*server), 200);
}

TEST_F(HttpLimitsTest, WhatHttp11RefusesIsRefused)
{
    const auto server = serverWith({});
    ASSERT_TRUE(server->started());
    // With a Host, as HTTP/1.1 asks, so that each is refused for its own fault.
    const QByteArray key = "Host: 127.0.0.1\r\napikey: " + BackendHarness::publishableKey().toUtf8() + "\r\n";
    const QByteArray chunked = "POST /rest/v1/customers HTTP/1.1\r\n" + key + "Transfer-Encoding: chunked\r\n\r\n";
    struct Case {
        const char* what;
        QByteArray request;
    };
    const Case cases[] = {
        {"an empty Content-Length beside chunked", "POST /rest/v1/customers HTTP/1.1\r\n" + key + "Content-Length: \r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"},
        {"a vertical tab before chunked", "POST /rest/v1/customers HTTP/1.1\r\n" + key + "Transfer-Encoding: \vchunked\r\n\r\n0\r\n\r\n"},
        {"a form feed before chunked", "POST /rest/v1/customers HTTP/1.1\r\n" + key + "Transfer-Encoding:\fchunked\r\n\r\n0\r\n\r\n"},
        {"a bare LF in a chunk extension", chunked + "2;a=b\nxy\r\nxy\r\n0\r\n\r\n"},
        {"a bare LF between headers", "GET /health HTTP/1.1\r\n" + key + "X-A: 1\nX-B: 2\r\n\r\n"},
        {"a bare CR in a header value", "GET /health HTTP/1.1\r\n" + key + "X-A: 1\r2\r\n\r\n"},
        {"a NUL in a header value", "GET /health HTTP/1.1\r\n" + key + QByteArray("X-A: 1\0" "2\r\n\r\n", 11)},
        {"a space before a chunk size", chunked + " 2\r\nxy\r\n0\r\n\r\n"},
        {"a space after a chunk size", chunked + "2 \r\nxy\r\n0\r\n\r\n"},
    };
    for (const Case& c : cases) {
        RawConnection raw(server->port());
        raw.send(c.request);
        const auto a = raw.answer();
        ASSERT_TRUE(a.has_value()) << c.what;
        EXPECT_EQ(a->status, 400) << c.what;
        EXPECT_TRUE(raw.closedWithin(15000)) << c.what;
    }
    // What the standard allows still passes: a tab inside a value, a byte past ASCII, blank lines
    // before a request.
    RawConnection fine(server->port());
    fine.send("\r\nGET /health HTTP/1.1\r\n" + key + "X-Note: a\tb \xe9\r\n\r\n");
    const auto a = fine.answer();
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->status, 200);
}

TEST_F(HttpLimitsTest, FieldsTooLongToKeepAreRefusedAndTheServerGoesOn)
{
    const auto server = serverWith({});
    ASSERT_TRUE(server->started());
    const QByteArray key = "Host: 127.0.0.1\r\napikey: " + BackendHarness::publishableKey().toUtf8() + "\r\n";
    const QByteArray get = "GET /health HTTP/1.1\r\n" + key;
    const QByteArray chunked = "POST /health HTTP/1.1\r\n" + key + "Transfer-Encoding: chunked\r\n\r\n0\r\n";
    const auto field = [](const QByteArray& name, qsizetype valueSize) { return name + ": " + QByteArray(valueSize, 'v') + "\r\n"; };
    constexpr qsizetype kKiB = 1024;
    // A field's name and value together, each within the parser's 64 KiB and all of the head within its 256 KiB.
    const qsizetype bound = tvb::RequestReader::kMaxField;
    struct Case {
        const char* what;
        QByteArray request;
        int status;
    };
    const Case cases[] = {
        {"a 64 KiB header value", get + field("X-Pad", 64 * kKiB) + "\r\n", 431},
        {"a 128 KiB header value", get + field("X-Pad", 128 * kKiB) + "\r\n", 431},
        {"a header value filling the head's 256 KiB", get + field("X-Pad", 255 * kKiB) + "\r\n", 431},
        {"a 64 KiB header name", get + QByteArray(64 * kKiB, 'n') + ": 1\r\n\r\n", 431},
        {"a 128 KiB header name", get + QByteArray(128 * kKiB, 'n') + ": 1\r\n\r\n", 431},
        {"a 64 KiB trailer field", chunked + field("X-Trailer", 64 * kKiB) + "\r\n", 431},
        {"a 200 KiB trailer field", chunked + field("X-Trailer", 200 * kKiB) + "\r\n", 431},
        {"a field one byte past the bound", get + field("X-Pad", bound - 5 + 1) + "\r\n", 431},
        {"a field at the bound", get + field("X-Pad", bound - 5) + "\r\n", 200},
        {"four fields of 50 KiB, 200 KiB in all", get + field("X-A", 50 * kKiB) + field("X-B", 50 * kKiB) + field("X-C", 50 * kKiB) +
                                                     field("X-D", 50 * kKiB) + "\r\n", 200},
        {"a trailer of two 10 KiB fields, past its 16 KiB", chunked + field("X-A", 10 * kKiB) + field("X-B", 10 * kKiB) + "\r\n", 431},
        {"a short trailer field", chunked + field("X-Trailer", kKiB) + "\r\n", 200},
    };
    for (const Case& c : cases) {
        RawConnection raw(server->port());
        raw.send(c.request);
        const auto a = raw.answer();
        ASSERT_TRUE(a.has_value()) << c.what << (server->running() ? "" : ": the server ended");
        EXPECT_EQ(a->status, c.status) << c.what;
        if (c.status != 200) {
            EXPECT_TRUE(raw.closedWithin(15000)) << c.what;
        }
    }
    EXPECT_TRUE(server->running());
    EXPECT_EQ(healthOf(*server), 200);
}

// The reader alone: a field too long for the parser, or a trailer too long, is refused by the
// reader's own bounds, never by what the parser throws, whether it arrives whole or in pieces.
TEST(RequestReaderTest, AFieldTooLongIsRefusedBeforeTheParserThrows)
{
    const QByteArray get = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const QByteArray chunked = "POST /health HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n";
    const QByteArray longValue(64 * 1024, 'v');
    const struct {
        const char* what;
        QByteArray request;
    } cases[] = {
        {"a header value", get + "X-Pad: " + longValue + "\r\n\r\n"},
        {"a header name", get + longValue + ": 1\r\n\r\n"},
        {"a trailer field", chunked + "X-Trailer: " + longValue + "\r\n\r\n"},
        {"a trailer of short fields", chunked + "X-A: " + longValue.left(10 * 1024) + "\r\nX-B: " + longValue.left(10 * 1024) + "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece : {c.request.size(), qsizetype(1024)}) {
            tvb::RequestReader reader{tvb::HttpLimits{}};
            QByteArray pending;
            qsizetype arrived = 0;
            tvb::RequestReader::Step step = tvb::RequestReader::Step::more;
            while (step != tvb::RequestReader::Step::refused && step != tvb::RequestReader::Step::done) {
                if (step == tvb::RequestReader::Step::more) {
                    if (arrived == c.request.size())
                        break;
                    pending += c.request.mid(arrived, piece);
                    arrived = qMin(c.request.size(), arrived + piece);
                }
                qsizetype used = 0;
                step = reader.read(pending, &used);
                pending.remove(0, used);
            }
            ASSERT_EQ(step, tvb::RequestReader::Step::refused) << c.what << " in pieces of " << piece;
            EXPECT_EQ(reader.refusal().status, 431) << c.what << " in pieces of " << piece;
            EXPECT_EQ(reader.refusal().thrown, QString()) << c.what << " in pieces of " << piece;
        }
    }
}

TEST_F(HttpLimitsTest, HostAndFramingAreCheckedAsHttp11Asks)
{
    const auto server = serverWith({});
    ASSERT_TRUE(server->started());
    const QByteArray key = "apikey: " + BackendHarness::publishableKey().toUtf8() + "\r\n";
    const QByteArray host = "Host: 127.0.0.1\r\n";
    struct Case {
        const char* what;
        QByteArray request;
        int status;
    };
    const Case cases[] = {
        {"HTTP/1.1 without a Host", "GET /health HTTP/1.1\r\n" + key + "\r\n", 400},
        {"two Host headers", "GET /health HTTP/1.1\r\n" + host + host + key + "\r\n", 400},
        {"two Host headers that differ", "GET /health HTTP/1.1\r\n" + host + "Host: 127.0.0.2\r\n" + key + "\r\n", 400},
        {"two Host headers on HTTP/1.0", "GET /health HTTP/1.0\r\n" + host + host + key + "\r\n", 400},
        {"chunked on HTTP/1.0", "POST /health HTTP/1.0\r\n" + host + key + "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"a WebSocket upgrade without a Host", "GET /realtime/v1/websocket?vsn=1.0.0 HTTP/1.1\r\n" + key +
                                                   "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                                   "Sec-WebSocket-Version: 13\r\n\r\n", 400},
        {"HTTP/1.1 with its Host", "GET /health HTTP/1.1\r\n" + host + key + "\r\n", 200},
        {"HTTP/1.1 with an absolute target and a Host", "GET http://127.0.0.1/health HTTP/1.1\r\n" + host + key + "\r\n", 200},
        {"HTTP/1.0 without a Host", "GET /health HTTP/1.0\r\n" + key + "\r\n", 200},
        {"HTTP/1.0 with a body by its length", "POST /health HTTP/1.0\r\n" + key + "Content-Length: 2\r\n\r\n{}", 200},
    };
    for (const Case& c : cases) {
        RawConnection raw(server->port());
        raw.send(c.request);
        const auto a = raw.answer();
        ASSERT_TRUE(a.has_value()) << c.what;
        EXPECT_EQ(a->status, c.status) << c.what;
        if (c.status == 400) {
            EXPECT_TRUE(raw.closedWithin(15000)) << c.what;
        }
    }
}

// The front alone, with handlers of the test's own in place of the backend's: a throw anywhere
// on a request's way, while it is handed on or in its handler on a worker, answers that request
// 500, and the connection it came on serves the next one.
TEST(HttpFaultTest, AThrowAnswersItsRequest500AndTheNextIsServed)
{
    QThreadPool workers;
    tvb::HttpListener front(tvb::HttpLimits{}, [&workers](const std::shared_ptr<tvb::HttpExchange>& e) {
        const QString path = e->request.path;
        if (path == QLatin1String("/throws-handing-on"))
            throw std::runtime_error("handing on failed");
        workers.start([e, path] {
            e->run([&]() -> tvb::Response {
                if (path == QLatin1String("/throws"))
                    throw std::runtime_error("the handler failed");
                if (path == QLatin1String("/throws-anything"))
                    throw 42;
                if (path == QLatin1String("/throws-streaming")) {
                    e->begin(200, "application/json");
                    e->write(QByteArray(2 * tvb::HttpExchange::kWholeLimit, 'x'));
                    throw std::runtime_error("the handler failed midway");
                }
                return tvb::Response::json({{"status", "ok"}});
            });
        });
    });
    ASSERT_TRUE(front.listen(QHostAddress::LocalHost, 0));
    const auto get = [](const char* path) { return "GET " + QByteArray(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; };
    for (const char* path : {"/throws-handing-on", "/throws", "/throws-anything"}) {
        RawConnection raw(front.serverPort());
        ASSERT_TRUE(raw.send(get(path) + get("/ok")));
        const auto failed = raw.answer();
        ASSERT_TRUE(failed.has_value()) << path;
        EXPECT_EQ(failed->status, 500) << path;
        EXPECT_TRUE(failed->body.contains("internal_error")) << path;
        const auto next = raw.answer();
        ASSERT_TRUE(next.has_value()) << path;
        EXPECT_EQ(next->status, 200) << path;
    }
    // Its head went out with success: only a cut connection still tells the client.
    RawConnection streamed(front.serverPort());
    // (The connection may be cut before the send completes here.)
    streamed.send(get("/throws-streaming"));
    EXPECT_TRUE(streamed.closedWithin(15000));
    RawConnection after(front.serverPort());
    ASSERT_TRUE(after.send(get("/ok")));
    const auto next = after.answer();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->status, 200);
    // The workers end before the front that carries their notices.
    front.closeAll();
    workers.waitForDone();
}

TEST_F(HttpLimitsTest, AClientThatHalfClosesAfterItsRequestGetsItsAnswer)
{
    const auto server = serverWith({});
    ASSERT_TRUE(server->started());
    const Owner a = newOwner("Ali");
    const QByteArray auth = "Authorization: Bearer " + a.accessToken.toUtf8();
    const QByteArray body = QJsonDocument(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", a.businessId},
                                                      {"name", "Khalid"}, {"phone_number", "0300"}})
                                .toJson(QJsonDocument::Compact);
    RawConnection written(server->port());
    ASSERT_TRUE(written.send(head("POST", "/rest/v1/customers", {auth, "Content-Type: application/json", "Content-Length: " + QByteArray::number(body.size())}) + body));
    written.halfClose();
    const auto created = written.answer();
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->status, 201) << created->body.toStdString();
    EXPECT_TRUE(written.closedWithin(15000)) << "the server ends its side once the client's input has ended";

    RawConnection read(server->port());
    ASSERT_TRUE(read.send(head("GET", "/rest/v1/customers?select=name&business_id=eq." + a.businessId.toUtf8(), {auth})));
    read.halfClose();
    const auto listed = read.answer();
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(listed->body).array(), (QJsonArray{QJsonObject{{"name", "Khalid"}}}));
}

TEST_F(HttpLimitsTest, HalfSentRequestsAndSilentConnectionsAreClosed)
{
    const auto server = serverWith({"--request-timeout", "2", "--idle-timeout", "3"});
    ASSERT_TRUE(server->started());
    RawConnection silent(server->port());
    RawConnection halfHead(server->port());
    ASSERT_TRUE(halfHead.send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
    RawConnection halfBody(server->port());
    ASSERT_TRUE(halfBody.send(head("POST", "/rest/v1/customers", {"Content-Type: application/json", "Content-Length: 100"}) + "{\"name\":"));
    RawConnection kept(server->port());
    ASSERT_TRUE(kept.send(head("GET", "/health")));
    const auto first = kept.answer();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->status, 200);

    EXPECT_TRUE(silent.closedWithin(30000)) << "a connection that never speaks";
    const auto late = halfHead.answer(30000);
    ASSERT_TRUE(late.has_value()) << "half a head";
    EXPECT_EQ(late->status, 408);
    EXPECT_TRUE(halfHead.closedWithin(30000));
    const auto stalled = halfBody.answer(30000);
    ASSERT_TRUE(stalled.has_value()) << "half a body";
    EXPECT_EQ(stalled->status, 408);
    EXPECT_TRUE(kept.closedWithin(30000)) << "an idle kept-alive connection";

    // A head sent a byte at a time does not keep its connection: its time runs from its first byte.
    RawConnection trickle(server->port());
    const QByteArray slow = "GET /health HTTP/1.1\r\n" + QByteArray("X-Pad: ") + QByteArray(200, 'p');
    bool closed = false;
    for (int i = 0; i < slow.size() && !closed; ++i) {
        trickle.send(slow.mid(i, 1));
        closed = trickle.closedWithin(100);
    }
    EXPECT_TRUE(closed || trickle.closedWithin(30000)) << "the trickle ran to its end and was still open";

    // Nor does a body: the request's time covers all of it, not the gap between its bytes.
    RawConnection slowBody(server->port());
    ASSERT_TRUE(slowBody.send(head("POST", "/rest/v1/customers", {"Content-Type: application/json", "Content-Length: 200"})));
    int sent = 0;
    std::optional<RawAnswer> cut;
    while (sent < 200 && slowBody.connected() && !cut) {
        slowBody.send("x");
        ++sent;
        if (slowBody.closedWithin(100) || slowBody.socket().bytesAvailable() > 0)
            cut = slowBody.answer(1000);
    }
    ASSERT_TRUE(cut.has_value()) << "a body sent a byte at a time ran to its end";
    EXPECT_EQ(cut->status, 408);
    EXPECT_LT(sent, 150) << "cut at its time in all, not after its last byte";
    EXPECT_EQ(healthOf(*server), 200);
}

TEST_F(HttpLimitsTest, SlowRequestsAreCappedPerAddressAndInAll)
{
    const auto server = serverWith({"--max-client-slow-requests", "2", "--max-slow-requests", "3", "--request-timeout", "120"});
    ASSERT_TRUE(server->started());
    const QByteArray halfHead = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + BackendHarness::publishableKey().toUtf8() + "\r\n";
    using Held = std::vector<std::unique_ptr<RawConnection>>;
    const auto openSlow = [&](const QString& from, int n) {
        Held held;
        for (int i = 0; i < n; ++i) {
            held.push_back(std::make_unique<RawConnection>(server->port(), from));
            EXPECT_TRUE(held.back()->send(halfHead));
        }
        return held;
    };
    // Waits until each has stayed open past the moment it turned slow (three seconds) and the
    // refusals expected have come, which a busy server may send late; gives the statuses of the
    // answered ones.
    const auto refusals = [](Held& held, qsizetype expected) {
        QElapsedTimer since;
        since.start();
        const auto answered = [&held] {
            return std::count_if(held.begin(), held.end(), [](const auto& c) { return c->socket().bytesAvailable() > 0 || !c->connected(); });
        };
        waitUntil([&] { return since.elapsed() >= 3500 && answered() >= expected; });
        QList<int> statuses;
        for (auto& c : held)
            if (c->socket().bytesAvailable() > 0 || c->closedWithin(10))
                if (const auto a = c->answer(2000))
                    statuses.append(a->status);
        return statuses;
    };

    Held first = openSlow(QStringLiteral("127.0.0.2"), 3);
    EXPECT_EQ(refusals(first, 1), QList<int>{429}) << "one address holds two slow requests, not three";
    Held second = openSlow(QStringLiteral("127.0.0.3"), 2);
    EXPECT_EQ(refusals(second, 1), QList<int>{503}) << "three slow requests in all, not four";
    EXPECT_EQ(healthOf(*server), 200) << "a whole request is served beside them";

    // A slow request that completes gives its place back.
    const auto waiting = std::find_if(first.begin(), first.end(), [](const auto& c) { return c->connected(); });
    ASSERT_NE(waiting, first.end());
    ASSERT_TRUE((*waiting)->send("\r\n"));
    const auto served = (*waiting)->answer();
    ASSERT_TRUE(served.has_value());
    EXPECT_EQ(served->status, 200);
    Held third = openSlow(QStringLiteral("127.0.0.4"), 1);
    EXPECT_EQ(refusals(third, 0), QList<int>{});
}

TEST_F(HttpLimitsTest, OneAddressCannotHoldEveryConnection)
{
    // Connections that say nothing stay open long enough for the whole test.
    const auto server = serverWith({"--max-client-connections", "4", "--request-timeout", "300"});
    ASSERT_TRUE(server->started());
    // Another loopback address is another client.
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->port(), QStringLiteral("127.0.0.2")));
        ASSERT_TRUE(held.back()->connected());
    }
    RawConnection extra(server->port(), QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(extra.closedWithin(15000)) << "the fifth connection of one address";
    EXPECT_EQ(healthOf(*server), 200) << "another address is still served";
    held.front().reset();
    bool answered = false;
    // The server sees the closed connection soon, not at once.
    for (int i = 0; i < 50 && !answered; ++i) {
        RawConnection probe(server->port(), QStringLiteral("127.0.0.2"));
        probe.send(head("GET", "/health"));
        const auto a = probe.answer(2000);
        answered = a && a->status == 200;
    }
    EXPECT_TRUE(answered) << "a freed place is taken again";
}

TEST_F(HttpLimitsTest, AClientOverItsLimitReadsThe429EvenWhileItIsStillSendingItsBody)
{
    const auto server = serverWith({"--max-client-connections", "2", "--request-timeout", "300"});
    ASSERT_TRUE(server->started());
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(std::make_unique<RawConnection>(server->port(), QStringLiteral("127.0.0.3")));
        ASSERT_TRUE(held.back()->connected());
    }
    // A refused POST is still on its way when the answer comes; a few of them, since a reset
    // instead of the answer depends on the timing.
    // Larger than what the sockets buffer, and sent by a client that reads nothing until it has
    // sent it all, as most clients do.
    const QByteArray body(4 * kMiB, 'x');
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        RawConnection refused(server->port(), QStringLiteral("127.0.0.3"), 1);
        ASSERT_TRUE(refused.connected());
        refused.send(head("POST", "/rest/v1/customers", {"Content-Type: application/json", "Content-Length: " + QByteArray::number(body.size())}));
        refused.send(body);
        const auto answer = refused.answer(5000);
        ASSERT_TRUE(answer.has_value()) << "the connection was cut before its answer could be read";
        EXPECT_EQ(answer->status, 429);
    }
}

TEST_F(HttpLimitsTest, AtTheOpenFileLimitTheServerWaitsWithoutSpinning)
{
    const auto server = serverWith({"--request-timeout", "6"}, 128);
    ASSERT_TRUE(server->started());
    // It raised its own soft limit to the hard one.
    EXPECT_TRUE(server->limitLine("Max open files").startsWith("Max open files 128 128")) << server->limitLine("Max open files").toStdString();

    std::vector<std::unique_ptr<RawConnection>> idle;
    // More than it may take in, fewer than its listen queue holds besides.
    for (int i = 0; i < 100; ++i)
        idle.push_back(std::make_unique<RawConnection>(server->port()));
    const double before = server->cpuSeconds();
    QElapsedTimer t;
    t.start();
    waitUntil([] { return false; }, std::chrono::seconds(3));
    const double used = server->cpuSeconds() - before;
    EXPECT_LT(used, 1.0) << used << " CPU seconds in " << t.elapsed() << " ms with every descriptor taken";
    EXPECT_TRUE(server->running());
    // The silent ones time out and the waiting ones get their turn.
    EXPECT_EQ(healthOf(*server), 200);
}

} // namespace
} // namespace tv::test
