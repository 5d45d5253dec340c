// The caller's account and device, set afresh for every request, on one database connection that
// serves an owner, the owner's cashier counter, another owner and nobody in turn: each request
// is held to its own caller's rules, whoever ran on the connection before it.
#include "backend_process.h"
#include "device_credential_fixture.h"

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

} // namespace
} // namespace tv::test
