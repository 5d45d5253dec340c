// Requests served side by side from the pool of database connections: a slow one holds up no
// other client and is stopped by the statement timeout, a lost connection answers 503 and is opened
// again, and a long answer goes out while it is read instead of piling up in the server.
#include "backend_process.h"
#include "raw_connection.h"
#include "server_fixture.h"
#include "support/test_app.h"

#include <QtCore/QElapsedTimer>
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
};

TEST_F(PoolTest, ASlowRequestHoldsUpNoOtherClientAndItsStatementTimesOut)
{
    // Made before the server starts, so its schema knows the procedure.
    harness->sql("CREATE OR REPLACE FUNCTION public.slow_probe(seconds double precision) RETURNS text LANGUAGE sql "
                 "AS $$ SELECT 'awake' FROM pg_sleep(seconds) $$; GRANT EXECUTE ON FUNCTION public.slow_probe(double precision) TO anon, authenticated");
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
    const auto sleeping = [&] {
        return harness->sql("SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND query LIKE '%slow_probe%' "
                            "AND pid <> pg_backend_pid()") == "1";
    };
    ASSERT_TRUE(waitUntil(sleeping, std::chrono::seconds(20))) << "the slow procedure never started";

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

    // The application's own network stack reads it the same.
    EXPECT_EQ(httpCall("GET", server->baseUrl() + "/rest/v1/customers?select=id&business_id=eq." + a.businessId, {}, headers(a.accessToken))
                  .json()
                  .array()
                  .size(),
              2000);
}

} // namespace
} // namespace tv::test
