// The console's realtime channels: an operator's broadcast reaches every shop listening there, a
// shop's reaches only its own account; and of the push table's row changes, a selective row
// reaches only operators and the accounts it names while the settings row reaches everyone.
#include "realtime_socket.h"
#include "server_fixture.h"

namespace tv::test {
namespace {

using Socket = RealtimeSocket;

// Each test joins several sockets to a channel, sends something, and tells what arrived by a mark
// or title of its own. That a frame did not arrive cannot be waited for, so the tests send a later
// one that must arrive, wait for it with waitFor, and only then count the unwanted one. The order
// of sends and waits is therefore part of each check.
class OperatorRealtimeTest : public ServerTest {
protected:
    static bool isBroadcastOf(const QJsonObject& f, const QString& mark)
    {
        // The sender's own data sits two levels down, as in
        // {"event":"broadcast","payload":{"payload":{"mark":"from the shop"}}}. A frame without
        // these keys reads as empty objects and simply does not match.
        return f.value("event") == "broadcast" && f.value("payload").toObject().value("payload").toObject().value("mark") == mark;
    }
    static bool isRowOf(const QJsonObject& f, const QString& title)
    {
        // For a row change the new row lies at payload.data.record, so the title is looked up
        // there.
        return Socket::isRowChange(f)
               && f.value("payload").toObject().value("data").toObject().value("record").toObject().value("title") == title;
    }
};

TEST_F(OperatorRealtimeTest, AnOperatorsBroadcastReachesEveryShopAndAShopsOnlyItsOwnAccount)
{
    const Owner op = newOwner("operator");
    ASSERT_TRUE(harness->grantOperator(op.userId));
    const Owner shop = newOwner("shop");
    const Owner other = newOwner("other");
    const QList<QPair<QString, QString>> channels{{"talvoro_alerts", "admin_push"}, {"admin_notifications_config_sync", "config_updated"}};
    for (const auto& [channel, event] : channels) {
        SCOPED_TRACE(channel.toStdString());
        // Fresh sockets for each channel start with no frames, so the zero counts below cannot be
        // upset by the round before.
        Socket console(harness->baseUrl()), shopCounter(harness->baseUrl()), shopSecondCounter(harness->baseUrl()),
            otherCounter(harness->baseUrl());
        ASSERT_EQ(console.join(channel, op.accessToken), "ok");
        ASSERT_EQ(shopCounter.join(channel, shop.accessToken), "ok");
        ASSERT_EQ(shopSecondCounter.join(channel, shop.accessToken), "ok");
        ASSERT_EQ(otherCounter.join(channel, other.accessToken), "ok");

        // The shop's own second counter hears it; then the operator's broadcast, sent after it,
        // reaching the other shop shows the shop's would have arrived there first.
        shopCounter.broadcast(channel, event, {{"mark", "from the shop"}});
        ASSERT_TRUE(shopSecondCounter.waitFor([](const QJsonObject& f) { return isBroadcastOf(f, "from the shop"); }).has_value());
        console.broadcast(channel, event, {{"mark", "from the operator"}});
        for (Socket* s : {&shopCounter, &shopSecondCounter, &otherCounter})
            EXPECT_TRUE(s->waitFor([](const QJsonObject& f) { return isBroadcastOf(f, "from the operator"); }).has_value());
        EXPECT_EQ(otherCounter.count([](const QJsonObject& f) { return isBroadcastOf(f, "from the shop"); }), 0);
        // The role widens whom an operator's broadcast reaches, not what the operator hears: a
        // shop's broadcast stays out of the console too.
        EXPECT_EQ(console.count([](const QJsonObject& f) { return isBroadcastOf(f, "from the shop"); }), 0);

        // Revoked, the operator is one more account: a fresh join asks again.
        ASSERT_TRUE(harness->revokeOperator(op.userId));
        // The join uses the same access token as before the revoke, so the token itself does not
        // carry the role. It still succeeds, since any account may listen here; only the reach of
        // its broadcasts has changed.
        ASSERT_EQ(console.join(channel, op.accessToken), "ok");
        console.broadcast(channel, event, {{"mark", "after the revoke"}});
        shopCounter.broadcast(channel, event, {{"mark", "a later shop broadcast"}});
        ASSERT_TRUE(shopSecondCounter.waitFor([](const QJsonObject& f) { return isBroadcastOf(f, "a later shop broadcast"); }).has_value());
        // The grant is also needed by the next round of the loop, which starts by expecting the
        // operator's broadcast to reach everyone.
        ASSERT_TRUE(harness->grantOperator(op.userId));
        ASSERT_EQ(console.join(channel, op.accessToken), "ok");
        console.broadcast(channel, event, {{"mark", "granted again"}});
        // This broadcast is sent last and does reach the other shop, so once it is there the two
        // zero counts below are conclusive.
        ASSERT_TRUE(otherCounter.waitFor([](const QJsonObject& f) { return isBroadcastOf(f, "granted again"); }).has_value());
        EXPECT_EQ(otherCounter.count([](const QJsonObject& f) { return isBroadcastOf(f, "after the revoke"); }), 0);
        EXPECT_EQ(otherCounter.count([](const QJsonObject& f) { return isBroadcastOf(f, "a later shop broadcast"); }), 0);
    }
}

TEST_F(OperatorRealtimeTest, ASelectiveRowReachesOperatorsAndItsRecipientsAndTheSettingsRowEveryone)
{
    const Owner op = newOwner("operator");
    ASSERT_TRUE(harness->grantOperator(op.userId));
    const Owner named = newOwner("named");
    const Owner stranger = newOwner("stranger");
    const QJsonArray changes{QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "admin_notifications"}}};
    Socket console(harness->baseUrl()), namedCounter(harness->baseUrl()), strangerCounter(harness->baseUrl());
    // All three join before any row is written, so a push row that fails to show up cannot be
    // blamed on a late join.
    for (auto [socket, owner] : {std::pair{&console, &op}, std::pair{&namedCounter, &named}, std::pair{&strangerCounter, &stranger}})
        ASSERT_EQ(socket->join("admin_notifications_config_sync", owner->accessToken, changes), "ok");

    // The tag keeps these two rows apart from rows other tests write to the same table while the
    // sockets listen.
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(8);
    const QString pushTitle = "push " + tag;
    const QString configTitle = "config " + tag;
    // The business id in target_users is the only thing that names the recipient, as
    // target_user_ids is left empty.
    auto a = call("POST", "/rest/v1/admin_notifications",
                  QJsonObject{{"title", pushTitle}, {"body", "Eid offer"}, {"target_type", "selective"},
                              {"target_users", QJsonArray{named.businessId}}, {"recipient_count", 1},
                              {"extra_data", QJsonObject{{"target_user_ids", QJsonArray{}}}}},
                  op.accessToken);
    ASSERT_EQ(a.status, 201) << a.body.toStdString();
    // This row is written second and goes to everyone, so its arrival marks the point where the
    // push row would already have come.
    a = call("POST", "/rest/v1/admin_notifications",
             QJsonObject{{"title", configTitle}, {"body", "{}"}, {"target_type", "system_config"}, {"extra_data", QJsonObject()}},
             op.accessToken);
    ASSERT_EQ(a.status, 201) << a.body.toStdString();

    for (Socket* s : {&console, &namedCounter, &strangerCounter})
        EXPECT_TRUE(s->waitFor([&](const QJsonObject& f) { return isRowOf(f, configTitle); }).has_value());
    // The operator is not among the recipients and still gets the row. A count of exactly one also
    // rules out a second delivery up to this point.
    EXPECT_EQ(console.count([&](const QJsonObject& f) { return isRowOf(f, pushTitle); }), 1);
    EXPECT_EQ(namedCounter.count([&](const QJsonObject& f) { return isRowOf(f, pushTitle); }), 1);
    EXPECT_EQ(strangerCounter.count([&](const QJsonObject& f) { return isRowOf(f, pushTitle); }), 0)
        << "the push row, written before the settings row, never reached the stranger";
}

} // namespace
} // namespace tv::test
