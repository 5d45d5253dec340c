// Filters as an attacker writes them: nested and/or groups thousands deep, filters of hundreds of
// kilobytes, sent with nothing but the publishable key. Each is refused with PGRST100 and the
// server goes on, within a small memory; filters within the bounds still mean what they say.
#include "backend_process.h"
#include "server_fixture.h"

#include <QtCore/QUrl>

namespace tv::test {
namespace {

// "or(or(...(name.eq.x)...))" as deep as it takes to fill about `bytes`.
QString nestedOr(int bytes)
{
    const int depth = bytes / 4;
    return QStringLiteral("or=(") + QStringLiteral("or(").repeated(depth) + QStringLiteral("name.eq.x") + QStringLiteral(")").repeated(depth) +
        QStringLiteral(")");
}

QString nestedLevels(int levels)
{
    return QStringLiteral("or=(") + QStringLiteral("and(").repeated(levels - 1) + QStringLiteral("name.eq.Khalid") +
        QStringLiteral(")").repeated(levels - 1) + QStringLiteral(")");
}

class FilterBoundsTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (!harness)
            return;
        a = newOwner("Ali");
        QJsonArray customers;
        for (const char* name : {"Ali", "Khalid", "Bilal (Lahore)"})
            customers.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", a.businessId},
                                         {"name", name}, {"phone_number", "0300"}});
        ASSERT_EQ(call("POST", "/rest/v1/customers", customers, a.accessToken).status, 201);
    }

    HttpAnswer get(const QString& base, const QString& query, const QString& token = {}) const
    {
        return httpCall("GET", base + "/rest/v1/customers?" + query, {}, headers(token));
    }

    Owner a;
};

TEST_F(FilterBoundsTest, OversizedAndOverdeepFiltersAreRefusedAndTheServerGoesOn)
{
    BackendProcess server(*harness, {});
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    struct Case {
        const char* what;
        QString query;
    };
    const QString flat = QStringLiteral("or=(") + QStringLiteral("name.eq.Ali,").repeated(800) + QStringLiteral("name.eq.Ali)");
    const Case cases[] = {
        {"120 KB of nested or groups", nestedOr(120 * 1000)},
        {"250 KB of nested or groups", nestedOr(250 * 1000)},
        {"33 levels in a short filter", nestedLevels(33)},
        {"33 levels under not", QStringLiteral("not.or=(") + QStringLiteral("not.and(").repeated(32) + "name.eq.x" + QStringLiteral(")").repeated(32) + ")"},
        {"a flat list past 8 KiB", flat},
        {"a plain filter past 8 KiB", QStringLiteral("name=eq.") + QStringLiteral("x").repeated(9000)},
        {"a select past 8 KiB", QStringLiteral("select=") + QStringLiteral("name,").repeated(2000) + QStringLiteral("name")},
    };
    for (const Case& c : cases) {
        const HttpAnswer anonymous = get(server.baseUrl(), c.query);
        EXPECT_EQ(anonymous.status, 400) << c.what;
        EXPECT_EQ(anonymous.json().object().value("code").toString(), "PGRST100") << c.what << ": " << anonymous.body.left(200).toStdString();
        EXPECT_EQ(get(server.baseUrl(), c.query, a.accessToken).status, 400) << c.what << ", signed in";
    }
    EXPECT_TRUE(server.running());
    EXPECT_EQ(httpCall("GET", server.baseUrl() + "/health", {}, headers()).status, 200);
    // Parsing these takes memory in proportion to the filter, not its square.
    EXPECT_LT(server.peakMemory(), 300LL * 1024 * 1024) << "peak " << server.peakMemory() / (1024 * 1024) << " MiB";
}

TEST_F(FilterBoundsTest, FiltersWithinTheBoundsMeanWhatTheySay)
{
    struct Case {
        const char* query;
        QStringList expected;
    };
    const Case cases[] = {
        {"or=(name.eq.Ali,name.eq.Khalid)", {"Ali", "Khalid"}},
        {"or=( name.eq.Ali , name.eq.Khalid )", {"Ali", "Khalid"}},
        {"or=(name.eq.Ali,)", {"Ali"}},
        {"not.or=(name.eq.Ali,name.eq.Khalid)", {"Bilal (Lahore)"}},
        {"or=(name.eq.%22Bilal%20(Lahore)%22,name.eq.Ali)", {"Ali", "Bilal (Lahore)"}},
        {"or=(name.eq.Bilal%20(Lahore),name.eq.Ali)", {"Ali", "Bilal (Lahore)"}},
        {"or=(name.in.(Ali,Khalid),name.eq.nobody)", {"Ali", "Khalid"}},
        {"or=(name.eq.Ali,and(name.eq.Khalid,not.or(phone_number.eq.1,phone_number.eq.2)))", {"Ali", "Khalid"}},
        {"or=(name.eq.Ali,not.and(name.neq.Khalid,phone_number.eq.0300))", {"Ali", "Khalid"}},
        {"and=(or(name.eq.Ali,name.eq.Khalid),or(name.eq.Khalid,name.eq.nobody))", {"Khalid"}},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (const QJsonValue& v : rows("/rest/v1/customers?business_id=eq." + a.businessId + "&order=name&" + QString::fromLatin1(c.query), a.accessToken))
            names << v.toObject().value("name").toString();
        EXPECT_EQ(names, c.expected) << c.query;
    }
    const QJsonArray deepest = rows("/rest/v1/customers?business_id=eq." + a.businessId + "&" + nestedLevels(32), a.accessToken);
    ASSERT_EQ(deepest.size(), 1) << "32 levels are allowed";
    EXPECT_EQ(deepest.first().toObject().value("name").toString(), "Khalid");

    const char* malformed[] = {"or=(name.eq.x", "or=()", "or=(name.eq.Ali)x", "or=(or(name.eq.Ali)", "or=(name.eq.%22Ali)",
                               "or=(name.eq.Ali,,name.eq.Khalid)", "or=(and())"};
    for (const char* query : malformed) {
        const HttpAnswer bad = get(harness->baseUrl(), QString::fromLatin1(query), a.accessToken);
        EXPECT_EQ(bad.status, 400) << query;
        EXPECT_EQ(bad.json().object().value("code").toString(), "PGRST100") << query;
    }
}

} // namespace
} // namespace tv::test
