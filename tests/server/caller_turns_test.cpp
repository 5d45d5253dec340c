// Callers taking turns on one database connection, whose statements run prepared from their
// second use: what only a signed-in caller may run stays refused to a request without a session
// however often signed-in callers ran it there first, and a request after one that failed half way
// sees nothing of the caller before it.
#include "backend_process.h"
#include "server_fixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <memory>

namespace tv::test {
namespace {

class CallerTurnsTest : public ServerTest {
protected:
    // One database connection: every request runs on the one the request before it used.
    std::unique_ptr<BackendProcess> oneConnectionServer()
    {
        BackendProcessOptions o;
        o.arguments = {"--db-pool", "1"};
        auto p = std::make_unique<BackendProcess>(*harness, o);
        EXPECT_TRUE(p->started()) << p->error().toStdString();
        return p;
    }

    HttpAnswer send(const BackendProcess& server, const QByteArray& method, const QString& pathAndQuery, const QString& token) const
    {
        return httpCall(method, server.baseUrl() + pathAndQuery, method == "POST" ? QByteArray("{}") : QByteArray(), headers(token));
    }
};

TEST_F(CallerTurnsTest, WhatOnlySignedInCallersMayRunStaysRefusedToNobodyOnTheirConnection)
{
    const Owner owner = newOwner("Nadia");
    const auto server = oneConnectionServer();
    ASSERT_TRUE(server->started());
    struct Case {
        const char* what;
        QByteArray method;
        QString path;
    };
    const Case cases[] = {
        {"a procedure granted to signed-in callers", "POST", "/rest/v1/rpc/sync_change_point"},
        {"the same procedure read by GET", "GET", "/rest/v1/rpc/sync_change_point"},
        {"a shop table", "GET", "/rest/v1/products?select=id"},
        {"a shop table by its business", "GET", "/rest/v1/products?select=id&business_id=eq." + owner.businessId},
    };
    // A statement is prepared at its second use, planned for whoever runs it then: turns in which
    // either caller comes second.
    const QString turns[] = {owner.accessToken, owner.accessToken, {}, {}, owner.accessToken, {}, owner.accessToken, owner.accessToken, {}};
    for (const Case& c : cases) {
        for (int turn = 0; turn < int(std::size(turns)); ++turn) {
            SCOPED_TRACE(std::string(c.what) + ", turn " + std::to_string(turn));
            const HttpAnswer a = send(*server, c.method, c.path, turns[turn]);
            if (turns[turn].isEmpty())
                EXPECT_EQ(a.status, 401) << "a request without a session was answered: " << a.body.toStdString();
            else
                EXPECT_EQ(a.status, 200) << a.body.toStdString();
        }
    }
}

TEST_F(CallerTurnsTest, ARequestAfterOneThatFailedHalfWaySeesOnlyItsOwnCaller)
{
    // What a request runs as, and a request that changes the session's settings before it fails.
    harness->sql("CREATE OR REPLACE FUNCTION public.caller_probe() RETURNS text LANGUAGE sql STABLE AS $$ "
                 "SELECT concat_ws(',', current_user, coalesce(auth.uid()::text, '-'), "
                 "coalesce(nullif(current_setting('request.jwt.sub', true), ''), '-'), "
                 "coalesce(nullif(current_setting('tv.business_ids', true), ''), '-')) $$; "
                 "CREATE OR REPLACE FUNCTION public.failing_probe() RETURNS void LANGUAGE plpgsql AS $$ BEGIN "
                 "PERFORM set_config('request.jwt.sub', 'leaked', false); "
                 "PERFORM set_config('tv.business_ids', '{leaked}', false); "
                 "RAISE EXCEPTION 'failed half way'; END $$; "
                 "GRANT EXECUTE ON FUNCTION public.caller_probe(), public.failing_probe() TO anon, authenticated");
    const Owner first = newOwner("Imran");
    const Owner second = newOwner("Sana");
    const auto server = oneConnectionServer();
    ASSERT_TRUE(server->started());
    const auto seen = [&](const QString& token) {
        const HttpAnswer a = send(*server, "POST", "/rest/v1/rpc/caller_probe", token);
        EXPECT_EQ(a.status, 200) << a.body.toStdString();
        // A procedure's text answer is a JSON string.
        return QJsonDocument::fromJson("[" + a.body + "]").array().at(0).toString();
    };
    const auto as = [](const Owner& o) { return QStringLiteral("authenticated,%1,%1,{%2}").arg(o.userId, o.businessId); };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(seen(first.accessToken), as(first));
        const HttpAnswer failed = send(*server, "POST", "/rest/v1/rpc/failing_probe", first.accessToken);
        EXPECT_GE(failed.status, 400) << failed.body.toStdString();
        EXPECT_EQ(seen({}), QStringLiteral("anon,-,-,-")) << "nobody, after a signed-in request that failed";
        EXPECT_EQ(seen(second.accessToken), as(second)) << "another owner, after a request that failed";
        const HttpAnswer failedNobody = send(*server, "POST", "/rest/v1/rpc/failing_probe", {});
        EXPECT_GE(failedNobody.status, 400) << failedNobody.body.toStdString();
        EXPECT_EQ(seen(first.accessToken), as(first)) << "an owner, after nobody's request that failed";
    }
}

} // namespace
} // namespace tv::test
