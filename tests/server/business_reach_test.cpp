// The businesses a request reaches are resolved when it starts and hold for its statements only:
// a device moved to another business, or a business gone, counts from the next request on, on a
// connection that served other callers in between; and inside one transaction a business made
// by an earlier statement, or a caller switched, is taken into account by the statements after it.
#include "backend_process.h"
#include "device_credential_fixture.h"

#include <QtCore/QJsonDocument>

#include <functional>

namespace tv::test {
namespace {

class BusinessReachTest : public DeviceCredentialFixture {
protected:
    QString newBusiness(const Owner& o, const QString& name)
    {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const auto b = call("POST", "/rest/v1/businesses", QJsonObject{{"id", id}, {"owner_id", o.userId}, {"name", name}}, o.accessToken);
        EXPECT_EQ(b.status, 201) << b.body.toStdString();
        return id;
    }

    // Statements run as the account in one transaction of a plain database connection, its
    // businesses settled first as the server settles them; the last one's answer.
    QString asAccount(const Owner& o, const QString& statements) const
    {
        const QString claims = QStringLiteral("{\"sub\":\"%1\",\"role\":\"authenticated\"}").arg(o.userId);
        // One string of statements is one transaction; its last line is the last one's answer.
        const QString printed = harness->sql("SELECT set_config('role', 'authenticated', true); " + settingsOf(o.userId, claims, {}) +
                                             "SELECT auth.settle_business_ids(); " + statements);
        return printed.split(QLatin1Char('\n')).last();
    }
    static QString settingsOf(const QString& sub, const QString& claims, const QString& device)
    {
        return QStringLiteral("SELECT set_config('request.jwt.claims', '%1', true), set_config('request.jwt.sub', '%2', true), "
                              "set_config('request.jwt.device', '%3', true); ")
            .arg(claims, sub, device);
    }
};

TEST_F(BusinessReachTest, EachRequestReachesTheBusinessesOfItsMoment)
{
    QString deviceRow;
    const QString counter = pairedDevice("cashier", 1, &deviceRow);
    ASSERT_FALSE(counter.isEmpty());
    const QString second = newBusiness(owner, "Ali's second shop");
    const Owner other = newOwner("Bilal");
    for (const QString& business : {owner.businessId, second, other.businessId})
        ASSERT_EQ(add(business == other.businessId ? other.accessToken : owner.accessToken, customer(business)), 201);
    // One connection serves every request, so nothing of one request's reach can stay for another's.
    BackendProcessOptions options;
    options.arguments = {"--db-pool", "1"};
    const BackendProcess server(*harness, options);
    ASSERT_TRUE(server.started()) << server.error().toStdString();
    const auto send = [&](const QByteArray& method, const QString& pathAndQuery, const QJsonObject& body, const QString& token) {
        const QByteArray raw = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        return httpCall(method, server.baseUrl() + pathAndQuery, raw, headers(token));
    };
    // The customers of each business the token sees: the owner's first, second, the other owner's.
    const auto reach = [&](const QString& token) {
        QString seen;
        for (const QString& business : {owner.businessId, second, other.businessId}) {
            const HttpAnswer a = send("GET", "/rest/v1/customers?select=id&business_id=eq." + business, {}, token);
            seen += a.status == 200 ? QString::number(a.json().array().size()) : QStringLiteral("!%1").arg(a.status);
        }
        return seen;
    };

    struct Step {
        const char* what;
        std::function<int()> change; // the owner's change before the step's reads, its status
        QString counter, owner, other;
    };
    const QList<Step> steps{
        {"as paired", nullptr, "100", "110", "001"},
        {"the counter moved to the second shop",
         [&] { return send("PATCH", "/rest/v1/device_sessions?id=eq." + deviceRow, {{"business_id", second}}, owner.accessToken).status; },
         "010", "110", "001"},
        // Its counters go with it.
        {"the second shop deleted", [&] { return send("DELETE", "/rest/v1/businesses?id=eq." + second, {}, owner.accessToken).status; },
         "!401!401!401", "100", "001"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change)
            ASSERT_EQ(step.change(), 204);
        // Interleaved, so each caller follows another on the connection.
        EXPECT_EQ(reach(counter), step.counter);
        EXPECT_EQ(reach(other.accessToken), step.other);
        EXPECT_EQ(reach(owner.accessToken), step.owner);
        EXPECT_EQ(reach(counter), step.counter);
    }
}

TEST_F(BusinessReachTest, LaterStatementsOfATransactionFollowItsChanges)
{
    const Owner other = newOwner("Bilal");
    ASSERT_EQ(add(owner.accessToken, customer(owner.businessId)), 201);
    ASSERT_EQ(add(other.accessToken, customer(other.businessId)), 201);
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString customerId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    struct Case {
        const char* what;
        QString statements;
        QString printed;
    };
    const QList<Case> cases{
        {"a business made earlier in the transaction takes its rows",
         QStringLiteral("INSERT INTO public.businesses (id, owner_id, name) VALUES ('%1', '%2', 'Ali''s new shop'); "
                        "INSERT INTO public.customers (id, business_id, name, phone_number) VALUES ('%3', '%1', 'Khalid', '03001112223'); "
                        "SELECT count(*) FROM public.customers WHERE business_id = '%1'")
             .arg(made, owner.userId, customerId),
         "1"},
        {"another caller's settings after the settling reach that caller's businesses only",
         settingsOf(other.userId, QStringLiteral("{\"sub\":\"%1\",\"role\":\"authenticated\"}").arg(other.userId), {}) +
             QStringLiteral("SELECT count(*) FILTER (WHERE business_id = '%1') || ':' || count(*) FILTER (WHERE business_id = '%2') "
                            "FROM public.customers")
                 .arg(owner.businessId, other.businessId),
         "0:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(asAccount(owner, c.statements), c.printed);
    }
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.customers WHERE id = '" + customerId + "'"), "1") << "the transaction was kept";
}

} // namespace
} // namespace tv::test
