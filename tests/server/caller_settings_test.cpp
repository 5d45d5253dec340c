// The caller's account and device, set afresh for every request, on one database connection that
// serves an owner, the owner's cashier counter, another owner and nobody in turn: each request
// is held to its own caller's rules, whoever ran on the connection before it.
#include "backend_process.h"
#include "device_credential_fixture.h"
#include "pg/pg_connection.h"

#include <QtCore/QJsonDocument>

#include <memory>

namespace tv::test {
namespace {

class CallerSettingsTest : public DeviceCredentialFixture {};

TEST_F(CallerSettingsTest, EachCallerOnOneConnectionIsHeldToItsOwnRules)
{
    const QString cashier = pairedDevice("cashier", 1);
    ASSERT_FALSE(cashier.isEmpty());
    const Owner other = newOwner("Bilal");
    BackendProcessOptions options;
    options.arguments = {"--db-pool", "1"};
    const BackendProcess server(*harness, options);
    ASSERT_TRUE(server.started()) << server.error().toStdString();

    const auto send = [&](const QByteArray& method, const QString& pathAndQuery, const QJsonObject& body, const QString& token) {
        const QByteArray raw = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
        return httpCall(method, server.baseUrl() + pathAndQuery, raw, headers(token, {{"Prefer", "return=representation"}}));
    };
    const auto deleted = [&](const QString& id, const QString& token) {
        const HttpAnswer a = send("DELETE", "/rest/v1/customers?id=eq." + id, {}, token);
        return a.status == 200 ? int(a.json().array().size()) : -a.status;
    };
    const auto seen = [&](const QString& token) {
        const HttpAnswer a = send("GET", "/rest/v1/customers?select=id", {}, token);
        return a.status == 200 ? int(a.json().array().size()) : -a.status;
    };

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QJsonObject row = customer(owner.businessId);
        const QString id = row.value("id").toString();
        // The counter adds (a cashier may); right after it, the owner's own session is no counter.
        ASSERT_EQ(send("POST", "/rest/v1/customers", row, cashier).status, 201);
        EXPECT_EQ(deleted(id, cashier), 0) << "a cashier deleted a row";
        EXPECT_EQ(seen(other.accessToken), 0) << "another owner saw the shop's rows after its counter";
        EXPECT_EQ(seen({}), -401) << "nobody's request, after the counter's";
        EXPECT_EQ(deleted(id, owner.accessToken), 1) << "the owner, after the counter, was held to the counter's rules";
        // And the other way round: the counter after the owner is still a cashier.
        const QJsonObject again = customer(owner.businessId);
        ASSERT_EQ(send("POST", "/rest/v1/customers", again, owner.accessToken).status, 201);
        EXPECT_EQ(deleted(again.value("id").toString(), cashier), 0) << "the counter, after the owner, deleted a row";
        EXPECT_EQ(deleted(again.value("id").toString(), owner.accessToken), 1);
    }
}

// A request's way in settles the businesses its caller reaches, under the key the access rules
// look for (else every rule would look them up again): an owner's every business, a counter its
// own, whether the caller's account and device came as plain texts or only in the claims.
TEST_F(CallerSettingsTest, ARequestSettlesTheBusinessesItsCallerReaches)
{
    const QString counter = pairedDevice("cashier", 1);
    ASSERT_FALSE(counter.isEmpty());
    const Owner other = newOwner("Bilal");
    const QString second = QUuid::createUuid().toString(QUuid::WithoutBraces);
    harness->sql(QStringLiteral("INSERT INTO public.businesses (id, owner_id, name) VALUES ('%1', '%2', 'Second shop')").arg(second, owner.userId));
    const auto claimsOf = [](const QString& token) {
        return QJsonDocument::fromJson(QByteArray::fromBase64(token.section(QLatin1Char('.'), 1, 1).toLatin1(), QByteArray::Base64UrlEncoding)).object();
    };
    QStringList ownerShops{owner.businessId, second};
    ownerShops.sort();
    struct Case {
        const char* name;
        QString token;
        bool plain; // the account and device also as plain texts, as the server sends them when it can
        QString reaches;
    };
    const Case cases[] = {
        {"the owner", owner.accessToken, true, ownerShops.join(',')},
        {"the owner, by the claims alone", owner.accessToken, false, ownerShops.join(',')},
        {"the owner's counter", counter, true, owner.businessId},
        {"the owner's counter, by the claims alone", counter, false, owner.businessId},
        {"another owner", other.accessToken, true, other.businessId},
    };
    tvb::PgConnection db;
    ASSERT_NO_THROW(db.open(harness->serverConninfo()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject claims = claimsOf(c.token);
        ASSERT_FALSE(claims.value("sub").toString().isEmpty());
        const QByteArray sub = c.plain ? claims.value("sub").toString().toUtf8() : QByteArray("");
        const QByteArray device = c.plain ? claims.value("device_session_id").toString().toUtf8() : QByteArray("");
        db.exec("BEGIN");
        ASSERT_NO_THROW(db.exec("SELECT auth.enter_request($1::uuid, $2::uuid, false, 'authenticated', $3, '127.0.0.1', $4, $5)",
                                {claims.value("session_id").toString().toUtf8(), claims.value("sub").toString().toUtf8(),
                                 QJsonDocument(claims).toJson(QJsonDocument::Compact), sub, device}));
        EXPECT_EQ(db.scalar("SELECT array_to_string(ARRAY(SELECT b FROM unnest(current_setting('tv.business_ids')::text[]) b ORDER BY 1), ',')")
                      .value_or("-"),
                  c.reaches.toUtf8());
        EXPECT_EQ(db.scalar("SELECT array_to_string(ARRAY(SELECT b FROM public.tv_accessible_business_ids() b ORDER BY 1), ',')").value_or("-"),
                  c.reaches.toUtf8());
        EXPECT_EQ(db.scalar("SELECT current_setting('tv.business_ids_of') = public.tv_caller_key()").value_or("-"), "t")
            << "the rules would look the businesses up again";
        db.exec("ROLLBACK");
    }
}

} // namespace
} // namespace tv::test
