// Whole requests through a canned server on loopback: what arrives, and what comes back.
#include "core/backend/backend_client.h"
#include "loopback_http_server.h"
#include "support/test_app.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tv {
namespace {

using namespace std::chrono_literals;
using F = BackendFilter;

// Starts each test with the client pointed at the loopback server and nobody signed in. The server
// is a member, so it exists before the set-up asks for its address.
class BackendHttpTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::run(client().initialize({server.url(), QStringLiteral("pk-test")}));
    }
    BackendClient& client() { return BackendClient::instance(); }
    test::LoopbackHttpServer server;
};

TEST_F(BackendHttpTest, RowsComeBackAndTheRequestArrivesAsBuilt)
{
    server.replies = {{200, R"([{"id":"c1","phone":"+92300"}])"}};
    const auto rows = test::run(client().from("customers").select("id, phone").anyOf({F::eq("phone", "+92300"), F::ilike("name", "*ali*")}).execute());
    ASSERT_TRUE(rows.ok()) << rows.errorText().toStdString();
    EXPECT_EQ(rows.value->at(0)["phone"].toString(), "+92300");
    ASSERT_EQ(server.requests.size(), 1);
    const auto& sent = server.requests.first();
    EXPECT_EQ(sent.method, "GET");
    // The plus sign goes out as %2B because a bare plus in a query can be read as a space. The two
    // filters are joined into a single or=(...) parameter.
    EXPECT_EQ(sent.target, "/rest/v1/customers?select=id,phone&or=(phone.eq.%2B92300,name.ilike.*ali*)");
    EXPECT_EQ(sent.headers.value("apikey"), "pk-test");
    EXPECT_FALSE(sent.headers.contains("authorization"));
}

TEST_F(BackendHttpTest, ErrorJsonBecomesTheErrorAndSilenceATimeout)
{
    // The raw string needs its own delimiter: the details end in a bracket followed by a quote,
    // which would close a plain one early.
    server.replies = {{409, R"j({"code":"23505","message":"duplicate key","details":"Key (id)=(c1)","hint":null})j"}};
    const auto conflict = test::run(client().from("customers").insert(QJsonObject{{"id", "c1"}}).execute());
    ASSERT_FALSE(conflict.ok());
    EXPECT_EQ(conflict.error->httpStatus, 409);
    EXPECT_EQ(conflict.error->code, "23505");
    EXPECT_FALSE(conflict.error->isNetwork);
    EXPECT_EQ(server.requests.first().body, R"({"id":"c1"})");
    EXPECT_EQ(server.requests.first().headers.value("prefer"), "return=representation");

    // The one queued reply is already used, so this request gets no answer and runs into its 200
    // ms limit.
    const auto silent = test::run(client().from("customers").select().timeout(200ms).execute());
    ASSERT_FALSE(silent.ok());
    EXPECT_TRUE(silent.error->isNetwork);
    EXPECT_TRUE(silent.errorText().contains("timeout")) << silent.errorText().toStdString();
}

// A pull of tens of thousands of rows arrives in many reads and is put together and parsed off
// the GUI thread.
TEST_F(BackendHttpTest, AnAnswerOfManyMegabytesArrivesWhole)
{
    // A row takes about 45 bytes, so 60000 rows make roughly 2.7 million, above the two megabytes
    // asserted below. The Urdu letters take two bytes each in UTF-8, so a read may end in the
    // middle of one and decoding piece by piece would spoil it.
    constexpr int kRows = 60000;
    QJsonArray sent;
    for (int i = 0; i < kRows; ++i)
        sent.append(QJsonObject{{"id", QStringLiteral("p%1").arg(i)}, {"name", QStringLiteral("Item %1 چائے").arg(i)}});
    server.replies = {{200, QJsonDocument(sent).toJson(QJsonDocument::Compact)}};
    ASSERT_GT(server.replies.first().body.size(), 2 * 1024 * 1024);
    const auto rows = test::run(client().from("products").select().execute());
    ASSERT_TRUE(rows.ok()) << rows.errorText().toStdString();
    ASSERT_EQ(rows.value->size(), kRows);
    // The first, middle and last rows together with the count stand in for comparing all the rows.
    EXPECT_EQ(rows.value->first().toObject(), sent.first().toObject());
    EXPECT_EQ(rows.value->at(kRows / 2).toObject(), sent.at(kRows / 2).toObject());
    EXPECT_EQ(rows.value->last().toObject(), sent.last().toObject());
}

// A request for a single row that finds none is an error for single() but a successful empty value
// for maybeSingle().
TEST_F(BackendHttpTest, SingleAndMaybeSingleOnNoRow)
{
    const QByteArray noRow = R"({"code":"PGRST116","message":"JSON object requested, multiple (or no) rows returned","details":"The result contains 0 rows"})";
    // Status and code are the same as for no row, so the details must tell them apart. The count
    // is 10 on purpose: "10 rows" also contains "0 rows", and a plain search for that text would
    // take ten rows for none.
    const QByteArray twoRows = R"({"code":"PGRST116","message":"JSON object requested","details":"The result contains 10 rows"})";
    // Replies in call order: no row for maybeSingle(), no row for single(), several rows for
    // maybeSingle(), and one row for single().
    server.replies = {{406, noRow}, {406, noRow}, {406, twoRows}, {200, R"({"id":"c1"})"}};
    const auto maybe = test::run(client().from("customers").select().eq("id", "x").maybeSingle());
    EXPECT_TRUE(maybe.ok());
    EXPECT_FALSE(maybe.value.has_value());
    EXPECT_EQ(test::run(client().from("customers").select().eq("id", "x").single()).error->code, "PGRST116");
    EXPECT_FALSE(test::run(client().from("customers").select().maybeSingle()).ok()) << "several rows stay an error";
    const auto one = test::run(client().from("customers").select().eq("id", "c1").single());
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(one.value->value("id").toString(), "c1");
    // This header asks for a bare object instead of an array, which is why a row count other than
    // one comes back as an error.
    EXPECT_EQ(server.requests.first().headers.value("accept"), "application/vnd.pgrst.object+json");
}

// Database procedures and server functions go to different paths but share the JSON handling. The
// first answer is a bare number rather than an object or array, and it must still be read as a
// value.
TEST_F(BackendHttpTest, ProceduresAndFunctionsTakeAndGiveJson)
{
    server.replies = {{200, "42"}, {200, R"({"sent":true})"}};
    const auto total = test::run(client().rpc("customer_balance", {{"customer_id", "c1"}}));
    ASSERT_TRUE(total.ok());
    EXPECT_EQ(total.value->toInt(), 42);
    const auto sent = test::run(client().invoke("send-receipt", {{"invoice_id", "i1"}}));
    ASSERT_TRUE(sent.ok());
    EXPECT_TRUE(sent.value->toObject().value("sent").toBool());
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[0].target, "/rest/v1/rpc/customer_balance");
    EXPECT_EQ(server.requests[0].body, R"({"customer_id":"c1"})");
    EXPECT_EQ(server.requests[1].target, "/functions/v1/send-receipt");
}

} // namespace
} // namespace tv
