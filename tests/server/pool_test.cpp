// Requests served side by side from the pool of database connections: a slow one holds up no
// other client and is stopped by the statement timeout, a lost connection answers 503 and is opened
// again, a long answer goes out while it is read instead of piling up in the server, callers taking
// turns on one connection see only their own rows, and one counter's requests keep their order
// while other counters behind the same address run beside them.
#include "backend_process.h"
#include "raw_connection.h"
#include "server_fixture.h"
#include "support/test_app.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QScopeGuard>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <memory>

namespace tv::test {
namespace {

class PoolTest : public ServerTest {
protected:
    std::unique_ptr<BackendProcess> serverWith(const QStringList& arguments, const QString& conninfoSuffix = {})
    {
        BackendProcessOptions o;
        o.arguments = arguments;
        o.conninfoSuffix = conninfoSuffix;
        auto p = std::make_unique<BackendProcess>(*harness, o);
        EXPECT_TRUE(p->started()) << p->error().toStdString();
        return p;
    }

    // A procedure that sleeps; made before a server starts, so its schema knows it.
    void makeSlowProbe()
    {
        harness->sql("CREATE OR REPLACE FUNCTION public.slow_probe(seconds double precision) RETURNS text LANGUAGE sql "
                     "AS $$ SELECT 'awake' FROM pg_sleep(seconds) $$; GRANT EXECUTE ON FUNCTION public.slow_probe(double precision) TO anon, authenticated");
    }
    bool slowProbeRunning() const
    {
        return harness->sql("SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND query LIKE '%slow_probe%' "
                            "AND pid <> pg_backend_pid()") == "1";
    }

    // A request as a client writes it, with the key and, when given, the session's token.
    static QByteArray rawRequest(const QByteArray& method, const QString& path, const QString& token, const QByteArray& body = {})
    {
        QByteArray r = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + BackendHarness::publishableKey().toUtf8() + "\r\n";
        if (!token.isEmpty())
            r += "Authorization: Bearer " + token.toUtf8() + "\r\n";
        if (!body.isEmpty())
            r += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
        return r + "\r\n" + body;
    }
};

TEST_F(PoolTest, ASlowRequestHoldsUpNoOtherClientAndItsStatementTimesOut)
{
    makeSlowProbe();
    const auto server = serverWith({"--db-pool", "2", "--statement-timeout", "10"});
    ASSERT_TRUE(server->started());
    const Owner a = newOwner("Ali");

    QNetworkAccessManager nam;
    QNetworkRequest slowRequest(QUrl(server->baseUrl() + "/rest/v1/rpc/slow_probe"));
    slowRequest.setRawHeader("apikey", BackendHarness::publishableKey().toUtf8());
    slowRequest.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    slowRequest.setTransferTimeout(60000);
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QNetworkReply> slow(nam.post(slowRequest, QByteArray(R"({"seconds": 120})")));
    ASSERT_TRUE(waitUntil([&] { return slowProbeRunning(); })) << "the slow procedure never started";

    // Another client (another loopback address) is answered meanwhile.
    RawConnection other(server->port(), QStringLiteral("127.0.0.2"));
    other.send("GET /rest/v1/businesses?select=id&limit=1 HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + BackendHarness::publishableKey().toUtf8() +
               "\r\nAuthorization: Bearer " + a.accessToken.toUtf8() + "\r\n\r\n");
    const auto cheap = other.answer(30000);
    ASSERT_TRUE(cheap.has_value());
    EXPECT_EQ(cheap->status, 200) << cheap->body.toStdString();
    EXPECT_FALSE(slow->isFinished()) << "the other client waited for the slow request";

    ASSERT_TRUE(waitUntil([&] { return slow->isFinished(); }, std::chrono::seconds(60)));
    EXPECT_EQ(slow->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
    EXPECT_EQ(QJsonDocument::fromJson(slow->readAll()).object().value("code").toString(), "57014") << "stopped by the statement timeout";
    EXPECT_LT(t.elapsed(), 60000);
}

TEST_F(PoolTest, OneCountersRequestsKeepTheirOrderWhileOthersBehindItsAddressRunBeside)
{
    makeSlowProbe();
    const auto server = serverWith({"--db-pool", "4"});
    ASSERT_TRUE(server->started());
    const Owner a = newOwner("Ali");
    const Owner b = newOwner("Bilal");

    // Three connections from one address (a shop's router): Ali's counter sends a slow request,
    // then another on a second connection; Bilal's counter asks on the third.
    RawConnection slow(server->port()), next(server->port()), other(server->port());
    ASSERT_TRUE(slow.send(rawRequest("POST", "/rest/v1/rpc/slow_probe", a.accessToken, R"({"seconds": 4})")));
    ASSERT_TRUE(waitUntil([&] { return slowProbeRunning(); })) << "the slow procedure never started";
    ASSERT_TRUE(next.send(rawRequest("GET", "/rest/v1/businesses?select=id", a.accessToken)));
    ASSERT_TRUE(other.send(rawRequest("GET", "/rest/v1/businesses?select=id", b.accessToken)));

    const auto others = other.answer(3000);
    ASSERT_TRUE(others.has_value()) << "Bilal's counter waited for Ali's";
    EXPECT_EQ(others->status, 200);
    EXPECT_FALSE(next.answer(300).has_value()) << "Ali's second request ran before the first was done";
    const auto first = slow.answer(30000);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->status, 200) << first->body.toStdString();
    const auto second = next.answer(10000);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->status, 200);

    // A forged token names a session it has no right to: it waits with its address, not with Ali.
    QString forged = a.accessToken;
    forged.chop(4);
    forged += QStringLiteral("AAAA");
    ASSERT_TRUE(slow.send(rawRequest("POST", "/rest/v1/rpc/slow_probe", a.accessToken, R"({"seconds": 2})")));
    ASSERT_TRUE(waitUntil([&] { return slowProbeRunning(); }));
    RawConnection stranger(server->port(), QStringLiteral("127.0.0.3"));
    ASSERT_TRUE(stranger.send(rawRequest("GET", "/rest/v1/businesses?select=id", forged)));
    const auto refused = stranger.answer(1500);
    ASSERT_TRUE(refused.has_value()) << "the forged token's request waited in Ali's turn";
    EXPECT_EQ(refused->status, 401);
    ASSERT_TRUE(slow.answer(30000).has_value());
}

TEST_F(PoolTest, CallersTakingTurnsOnOneConnectionSeeOnlyTheirOwnRows)
{
    // One database connection: every request below runs on it, its statements prepared after the
    // first round.
    const auto server = serverWith({"--db-pool", "1"});
    ASSERT_TRUE(server->started());
    const Owner a = newOwner("Ali");
    const Owner b = newOwner("Bilal");
    const auto as = [&](const Owner& o) { return headers(o.accessToken); };
    const auto customer = [](const Owner& o, const QString& name) {
        return QJsonDocument(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", o.businessId}, {"name", name},
                                         {"phone_number", "0300"}})
            .toJson(QJsonDocument::Compact);
    };
    ASSERT_EQ(httpCall("POST", server->baseUrl() + "/rest/v1/customers", customer(a, "Khalid"), as(a)).status, 201);
    ASSERT_EQ(httpCall("POST", server->baseUrl() + "/rest/v1/customers", customer(b, "Zara"), as(b)).status, 201);
    const auto names = [&](const QList<QPair<QByteArray, QByteArray>>& who) {
        const HttpAnswer got = httpCall("GET", server->baseUrl() + "/rest/v1/customers?select=name&order=name", {}, who);
        QStringList out;
        for (const QJsonValue& row : got.json().array())
            out << row.toObject().value("name").toString();
        return got.status == 200 ? out : QStringList{QStringLiteral("status %1").arg(got.status)};
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(names(as(a)), QStringList{"Khalid"});
        EXPECT_EQ(names(as(b)), QStringList{"Zara"});
        EXPECT_EQ(names(headers()), QStringList{"status 401"}) << "no session: no rows, whoever ran before";
        // A request refused halfway (a row for another's shop) leaves nothing to the next caller.
        EXPECT_EQ(httpCall("POST", server->baseUrl() + "/rest/v1/customers", customer(b, "Planted"), as(a)).status, 403);
        EXPECT_EQ(names(as(b)), QStringList{"Zara"});
        const HttpAnswer patched = httpCall("PATCH", server->baseUrl() + "/rest/v1/customers?name=eq.Khalid",
                                            QJsonDocument(QJsonObject{{"name", "Changed"}}).toJson(QJsonDocument::Compact),
                                            headers(b.accessToken, {{"Prefer", "return=representation"}}));
        EXPECT_EQ(patched.status, 200);
        EXPECT_EQ(patched.json().array().size(), 0) << "Bilal changed Ali's row";
        EXPECT_EQ(names(as(a)), QStringList{"Khalid"});
    }
}

TEST_F(PoolTest, ATableThatChangesShapeWhileTheServerRunsIsReadInItsNewShape)
{
    // One connection, so the read below is the one it prepared; a column added as a migration
    // would, then dropped again.
    const auto server = serverWith({"--db-pool", "1"});
    ASSERT_TRUE(server->started());
    const Owner a = newOwner("Ali");
    ASSERT_EQ(httpCall("POST", server->baseUrl() + "/rest/v1/customers",
                       QJsonDocument(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", a.businessId},
                                                 {"name", "Khalid"}, {"phone_number", "0300"}})
                           .toJson(QJsonDocument::Compact),
                       headers(a.accessToken))
                  .status,
              201);
    const QString path = server->baseUrl() + "/rest/v1/customers?business_id=eq." + a.businessId;
    const auto read = [&] {
        const HttpAnswer got = httpCall("GET", path, {}, headers(a.accessToken));
        EXPECT_EQ(got.status, 200) << got.body.toStdString();
        return got.json().array().first().toObject();
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(read().value("name").toString(), "Khalid");
    const auto restore = qScopeGuard([&] { harness->sql("ALTER TABLE public.customers DROP COLUMN IF EXISTS tv_probe_note"); });
    harness->sql("ALTER TABLE public.customers ADD COLUMN tv_probe_note text DEFAULT 'added'");
    EXPECT_EQ(read().value("tv_probe_note").toString(), "added");
    EXPECT_EQ(read().value("name").toString(), "Khalid");
    harness->sql("ALTER TABLE public.customers DROP COLUMN tv_probe_note");
    const QJsonObject after = read();
    EXPECT_FALSE(after.contains("tv_probe_note"));
    EXPECT_EQ(after.value("name").toString(), "Khalid");
}

TEST_F(PoolTest, ALostDatabaseConnectionAnswers503AndIsOpenedAgain)
{
    const QString name = QStringLiteral("tv_lost_connection_test");
    const auto server = serverWith({"--db-pool", "1"}, "application_name=" + name);
    ASSERT_TRUE(server->started());
    const Owner a = newOwner("Ali");
    const QString path = server->baseUrl() + "/rest/v1/businesses?select=id&limit=1";
    ASSERT_EQ(httpCall("GET", path, {}, headers(a.accessToken)).status, 200);

    harness->sql(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE application_name = '%1' "
                                "AND query NOT LIKE 'LISTEN%'")
                     .arg(name));
    const HttpAnswer lost = httpCall("GET", path, {}, headers(a.accessToken));
    EXPECT_EQ(lost.status, 503) << lost.body.toStdString();
    const HttpAnswer back = httpCall("GET", path, {}, headers(a.accessToken));
    EXPECT_EQ(back.status, 200) << back.body.toStdString();
}

TEST_F(PoolTest, ALongAnswerIsSentWhileItIsReadNotHeldWhole)
{
    const Owner a = newOwner("Ali");
    // About 40 MB in few rows: few row-change notices for the shared server's realtime hub.
    harness->sql(QStringLiteral("INSERT INTO customers (id, business_id, name, phone_number, address) SELECT '%1-' || g, '%1', "
                                "'customer ' || g, '0300', repeat('x', 20000) FROM generate_series(1, 2000) g")
                     .arg(a.businessId));
    const auto server = serverWith({"--db-pool", "2"});
    ASSERT_TRUE(server->started());
    const QByteArray request = "GET /rest/v1/customers?business_id=eq." + a.businessId.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " +
        BackendHarness::publishableKey().toUtf8() + "\r\nAuthorization: Bearer " + a.accessToken.toUtf8() + "\r\n\r\n";
    RawConnection warmUp(server->port());
    warmUp.send("GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + BackendHarness::publishableKey().toUtf8() + "\r\n\r\n");
    ASSERT_TRUE(warmUp.answer().has_value());
    const qint64 before = server->peakMemory();

    // A client that reads nothing for a while holds the answer back in the network, not in the server.
    RawConnection reader(server->port(), QStringLiteral("127.0.0.1"), 64 * 1024);
    ASSERT_TRUE(reader.send(request));
    waitUntil([] { return false; }, std::chrono::seconds(2));
    const qint64 held = server->peakMemory() - before;
    EXPECT_LT(held, 24 * kMiB) << held / kMiB << " MiB held for a slow reader";

    const auto answer = reader.answer(60000);
    ASSERT_TRUE(answer.has_value()) << server->log().toStdString();
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->header("Transfer-Encoding"), "chunked");
    QJsonParseError error;
    const QJsonArray rows = QJsonDocument::fromJson(answer->body, &error).array();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(rows.size(), 2000);
    EXPECT_EQ(rows.last().toObject().value("address").toString().size(), 20000);

    // A request sent right behind a long answer, in the same write, is answered after it, once.
    RawConnection pipelined(server->port());
    ASSERT_TRUE(pipelined.send(request + "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + BackendHarness::publishableKey().toUtf8() +
                               "\r\n\r\n"));
    const auto first = pipelined.answer(60000);
    ASSERT_TRUE(first.has_value()) << server->log().toStdString();
    EXPECT_EQ(first->header("Transfer-Encoding"), "chunked");
    EXPECT_EQ(QJsonDocument::fromJson(first->body).array().size(), 2000);
    const auto then = pipelined.answer();
    ASSERT_TRUE(then.has_value()) << server->log().toStdString();
    EXPECT_EQ(then->status, 200);
    EXPECT_FALSE(pipelined.answer(300).has_value()) << "one request, one answer";

    // The application's own network stack reads it the same.
    EXPECT_EQ(httpCall("GET", server->baseUrl() + "/rest/v1/customers?select=id&business_id=eq." + a.businessId, {}, headers(a.accessToken))
                  .json()
                  .array()
                  .size(),
              2000);
}

} // namespace
} // namespace tv::test
