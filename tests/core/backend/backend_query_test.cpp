/*
 * Pins down what the chained BackendQuery calls add up to: the query string, method, headers and
 * body of the BackendRequest that request() returns, and the URL and headers BackendClient makes
 * of it. A mistake in a name, a value or a missing filter doesn't throw while the query is built;
 * it surfaces as `refused` in the finished request, so the tables look at that field before or
 * beside the others. The first three tests use a null client and stop at request(). The last two
 * go through the shared client instance, which initialize() gives its address and key.
 */
#include "core/backend/backend_client.h"
#include "support/test_app.h"

#include <QtNetwork/QNetworkRequest>

namespace tv {
namespace {

using F = BackendFilter;
using Build = std::function<void(BackendQuery&)>;

// A null client is enough here because the tests using this stop at request() and never execute
// the query.
BackendQuery customers()
{
    return BackendQuery(nullptr, QStringLiteral("customers"));
}

TEST(BackendQueryTest, QueryStringOfEachFilterShape)
{
    struct Case {
        const char* name;
        // Edits the query in place through the reference, so what the chained calls return can be
        // dropped.
        Build build;
        const char* query;
    };
    // Expected strings are in encoded form. Dots, commas and parentheses that belong to the syntax
    // stay bare, while reserved characters inside a value are percent-encoded; `*` stays bare as
    // the wildcard, so "*ali%" gives like.*ali%25. Inside in and or lists a value holding a comma,
    // a quote or parentheses, or an empty one, is first wrapped in double quotes, with inner
    // quotes backslashed: say "hi" becomes "say \"hi\"" and then %22say%20%5C%22hi%5C%22%22. The
    // "parameter order" case calls limit, order, eq, select and still expects select, filters,
    // order, limit.
    const Case cases[] = {
        {"eq", [](auto& q) { q.eq("business_id", "b-1"); }, "business_id=eq.b-1"},
        {"numbers", [](auto& q) { q.gt("amount", 10.5).lte("qty", 3).neq("n", -1).gte("a", 0).lt("b", 1e-7); },
         "amount=gt.10.5&qty=lte.3&n=neq.-1&a=gte.0&b=lt.1e-07"},
        {"date and bool", [](auto& q) { q.eq("day", QDate(2026, 1, 15)).eq("paid", true); }, "day=eq.2026-01-15&paid=eq.true"},
        {"like wildcards", [](auto& q) { q.like("name", "*ali%").ilike("city", "*dera ghazi*"); },
         "name=like.*ali%25&city=ilike.*dera%20ghazi*"},
        {"reserved characters", [](auto& q) { q.eq("note", "a&b=c#d+e/f?"); }, "note=eq.a%26b%3Dc%23d%2Be%2Ff%3F"},
        {"is null and not", [](auto& q) { q.is("deleted_at", QVariant()).where(F::is("synced", true).negated()); },
         "deleted_at=is.null&synced=not.is.true"},
        {"in quoting", [](auto& q) { q.in("status", QStringList{"paid", "part,paid", "say \"hi\"", ""}); },
         "status=in.(paid,%22part,paid%22,%22say%20%5C%22hi%5C%22%22,%22%22)"},
        {"not in", [](auto& q) { q.where(F::in("id", {1, 2}).negated()); }, "id=not.in.(1,2)"},
        {"or with a phone number", [](auto& q) { q.anyOf({F::eq("phone", "+923001234567"), F::ilike("name", "*ali*")}); },
         "or=(phone.eq.%2B923001234567,name.ilike.*ali*)"},
        {"or quotes a comma", [](auto& q) { q.anyOf({F::eq("name", "Ali, Khan"), F::eq("name", "(x)")}); },
         "or=(name.eq.%22Ali,%20Khan%22,name.eq.%22(x)%22)"},
        {"or with nested and", [](auto& q) { q.anyOf({F::eq("a", 1), F::allOf({F::gt("b", 2), F::lt("b", 5)})}); },
         "or=(a.eq.1,and(b.gt.2,b.lt.5))"},
        {"negated groups", [](auto& q) { q.where(F::allOf({F::eq("a", 1), F::anyOf({F::eq("b", 1)}).negated(), F::is("c", {}).negated()}).negated()); },
         "not.and=(a.eq.1,not.or(b.eq.1),c.not.is.null)"},
        {"order", [](auto& q) { q.order("due_date", true, false).order("created_at", false).order("name", false, true); },
         "order=due_date.asc.nullslast,created_at.desc,name.desc.nullsfirst"},
        {"page", [](auto& q) { q.limit(50).offset(100); }, "limit=50&offset=100"},
        {"embedded select", [](auto& q) { q.select("*, invoice_items(*, products(*))"); }, "select=*,invoice_items(*,products(*))"},
        {"aliased select", [](auto& q) { q.select("*, product:product_id(name)"); }, "select=*,product:product_id(name)"},
        {"parameter order", [](auto& q) { q.limit(100).order("created_at", false).eq("business_id", "b1").select(); },
         "select=*&business_id=eq.b1&order=created_at.desc&limit=100"},
        {"upsert conflict", [](auto& q) { q.upsert(QJsonObject{{"id", "c1"}}, "business_id, id"); }, "on_conflict=business_id,id"},
    };
    for (const Case& c : cases) {
        BackendQuery q = customers();
        c.build(q);
        const BackendRequest r = q.request();
        // Not fatal: a refused case prints its own error and the remaining cases still run.
        EXPECT_FALSE(r.refused) << c.name << ": " << r.refused.value_or(BackendError()).text().toStdString();
        EXPECT_EQ(r.query, QString::fromUtf8(c.query)) << c.name;
    }
}

TEST(BackendQueryTest, MethodAndHeadersOfEachKindOfCall)
{
    // The insert, upsert and update cases capture this by reference, so it has to outlive the
    // table below.
    const QJsonObject row{{"id", "c1"}, {"name", "Ali"}};
    struct Case {
        const char* name;
        Build build;
        // Handed to request(); it changes the expected Accept header, which asks PostgREST for one
        // bare object instead of an array.
        bool single;
        // An empty prefer or accept means the request carries no value for that header.
        QByteArray method, prefer, accept;
    };
    // Writes ask for the stored rows back unless insert's second argument is false; remove() asks
    // for a minimal answer. The update and remove cases carry an id filter because either one
    // without a filter is refused.
    const Case cases[] = {
        {"read", [](auto& q) { q.select(); }, false, "GET", "", ""},
        {"single read", [](auto& q) { q.select().eq("id", "c1"); }, true, "GET", "", "application/vnd.pgrst.object+json"},
        {"insert", [&](auto& q) { q.insert(row); }, false, "POST", "return=representation", ""},
        {"insert minimal", [&](auto& q) { q.insert(QJsonArray{row, row}, false); }, false, "POST", "return=minimal", ""},
        {"upsert", [&](auto& q) { q.upsert(row, "id"); }, false, "POST", "resolution=merge-duplicates,return=representation", ""},
        {"update", [&](auto& q) { q.update(row).eq("id", "c1"); }, false, "PATCH", "return=representation", ""},
        {"remove", [](auto& q) { q.remove().eq("id", "c1"); }, false, "DELETE", "return=minimal", ""},
    };
    for (const Case& c : cases) {
        BackendQuery q = customers();
        c.build(q);
        const BackendRequest r = q.request(c.single);
        // Fatal, since the path, method and headers of a refused request say nothing.
        ASSERT_FALSE(r.refused) << c.name;
        EXPECT_EQ(r.path, "/rest/v1/customers") << c.name;
        EXPECT_EQ(r.method, c.method) << c.name;
        EXPECT_EQ(r.header("Prefer"), c.prefer) << c.name;
        EXPECT_EQ(r.header("Accept"), c.accept) << c.name;
    }
    BackendQuery insert = customers();
    // QJsonObject keeps its keys sorted, so the compact body can be compared as one exact string.
    EXPECT_EQ(insert.insert(row).request().body, R"({"id":"c1","name":"Ali"})");
}

TEST(BackendQueryTest, BadNamesAndUnboundedWritesAreRefused)
{
    struct Case {
        const char* table;
        Build build;
        // A fragment looked for inside the message, so the words around it are free to change.
        const char* reason;
    };
    // Each row has one thing wrong. Column names are refused for a space, a dot, a line break or a
    // leading digit, and the check reaches into groups: one bad member of anyOf() refuses the
    // whole query. An update or remove without a filter is refused because it would touch the
    // whole table.
    const Case cases[] = {
        {"customers;drop", [](auto& q) { q.select(); }, "invalid table name"},
        {"", [](auto& q) { q.select(); }, "invalid table name"},
        {"../auth", [](auto& q) { q.select(); }, "invalid table name"},
        {"customers", [](auto& q) { q.eq("name desc", 1); }, "invalid column name"},
        {"customers", [](auto& q) { q.eq("a.b", 1); }, "invalid column name"},
        {"customers", [](auto& q) { q.eq("name\n", 1); }, "invalid column name"},
        {"customers", [](auto& q) { q.eq("1st", 1); }, "invalid column name"},
        {"customers", [](auto& q) { q.anyOf({F::eq("ok", 1), F::eq("or=(x", 1)}); }, "invalid column name"},
        {"customers", [](auto& q) { q.order("created_at desc"); }, "invalid order column"},
        {"customers", [](auto& q) { q.upsert(QJsonObject{}, "id;x"); }, "invalid conflict column"},
        {"customers", [](auto& q) { q.is("deleted_at", "maybe"); }, "is. takes null, true or false"},
        {"customers", [](auto& q) { q.anyOf({}); }, "empty or/and group"},
        {"customers", [](auto& q) { q.update(QJsonObject{{"name", "x"}}); }, "refusing to change every row"},
        {"customers", [](auto& q) { q.remove(); }, "refusing to change every row"},
        {"customers", [](auto& q) { q.insert(QJsonValue("text")); }, "JSON object or an array"},
    };
    for (const Case& c : cases) {
        BackendQuery q(nullptr, QString::fromUtf8(c.table));
        c.build(q);
        const BackendRequest r = q.request();
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(r.refused) << c.table << " " << c.reason;
        EXPECT_TRUE(r.refused->message.contains(QString::fromUtf8(c.reason))) << r.refused->message.toStdString();
    }
}

using BackendClientTest = test::AppTest;

TEST_F(BackendClientTest, WireRequestCarriesKeyAndKeepsEncoding)
{
    auto& client = BackendClient::instance();
    // The trailing slash is deliberate input: the URL expected below has a single slash before
    // "rest". Nothing needs to listen at this address, as the request is only built.
    test::run(client.initialize({QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("pk-test")}));
    // The plus and the space must reach the wire as %2B and %20; a bare plus in a query string is
    // commonly read back as a space.
    const QNetworkRequest wire = client.networkRequest(client.from("customers").anyOf({F::eq("phone", "+92 300")}).request());
    EXPECT_EQ(wire.url().toEncoded(), "http://127.0.0.1:9/rest/v1/customers?or=(phone.eq.%2B92%20300)");
    EXPECT_EQ(wire.rawHeader("apikey"), "pk-test");
    EXPECT_FALSE(wire.hasRawHeader("Authorization")) << "no bearer before signing in";
}

TEST_F(BackendClientTest, RefusedOrOfflineCallsAnswerWithoutSending)
{
    auto& client = BackendClient::instance();
    // Runs before this test's initialize(), and the order matters: the call must come back with an
    // error marked as a network one instead of throwing.
    const auto offline = test::run(client.from("customers").select().execute());
    ASSERT_FALSE(offline.ok());
    EXPECT_TRUE(offline.error->isNetwork);
    EXPECT_TRUE(offline.errorText().contains("network"));

    test::run(client.initialize({QStringLiteral("http://127.0.0.1:9"), QStringLiteral("pk-test")}));
    // Now the client is set up, so isNetwork being false tells a refusal by the query builder
    // apart from a failed connection.
    const auto refused = test::run(client.from("customers").eq("bad name", 1).execute());
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(refused.error->isNetwork);
    EXPECT_TRUE(refused.errorText().contains("invalid column name"));
    EXPECT_FALSE(test::run(client.rpc("drop table")).ok());
    // Unusable settings arrive as an exception, unlike a bad query or function name, which comes
    // back as a failed result.
    EXPECT_THROW(test::run(client.initialize({QStringLiteral("ftp://x"), QString()})), std::invalid_argument);
}

} // namespace
} // namespace tv
