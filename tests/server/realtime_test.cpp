/*
 * Checks who gets to hear what over realtime: a broadcast goes to the other sockets of its
 * channel, and a row change to accounts that may read the row. Each test opens sockets for two
 * owners, joins them, causes an event and waits until the rightful socket has it. Only then does
 * it pause briefly and look through the frames of the socket that should have heard nothing.
 */
#include "realtime_socket.h"
#include "server_fixture.h"

namespace tv::test {
namespace {

using Socket = RealtimeSocket;

class RealtimeTest : public ServerTest {};

TEST_F(RealtimeTest, BroadcastReachesTheOtherDeviceOnly)
{
    Owner a = newOwner("Ali");
    Owner b = newOwner("Khalid");
    Socket counter1(harness->baseUrl()), counter2(harness->baseUrl()), stranger(harness->baseUrl());
    const QString channel = "retail_sync_" + a.businessId;
    ASSERT_EQ(counter1.join(channel, a.accessToken), "ok");
    ASSERT_EQ(counter2.join(channel, a.accessToken), "ok");
    // The stranger is signed in, but to another business than the one whose id the channel name
    // carries; the next line tries the same socket with no token at all.
    EXPECT_EQ(stranger.join(channel, b.accessToken), "error") << "another owner cannot join";
    EXPECT_EQ(stranger.join(channel, QString()), "error") << "nor can an anonymous socket";

    // Sent without a ref, as no reply is awaited. The sockets joined with self left false, which
    // is why no echo is expected below.
    counter1.send({{"topic", "realtime:" + channel},
                   {"event", "broadcast"},
                   {"payload", QJsonObject{{"type", "broadcast"}, {"event", "domain_updated"}, {"payload", QJsonObject{{"domain", "pos_settings"}}}}}});
    const auto got = counter2.waitFor([](const QJsonObject& f) { return f.value("event") == "broadcast"; });
    ASSERT_TRUE(got.has_value());
    // The outer payload is the frame's envelope, the inner one the message the sender put in.
    EXPECT_EQ(got->value("payload").toObject().value("payload").toObject().value("domain").toString(), "pos_settings");
    // A condition that stays false makes this a fixed pause which still receives frames, giving a
    // late echo time to show up.
    Socket::wait([] { return false; }, 200);
    for (const QJsonObject& f : counter1.frames)
        EXPECT_NE(f.value("event").toString(), "broadcast") << "no echo to the sender";
}

TEST_F(RealtimeTest, RowChangesReachOnlyReadersOfTheRow)
{
    Owner a = newOwner("Ali");
    Owner b = newOwner("Khalid");
    Socket watcherA(harness->baseUrl()), watcherB(harness->baseUrl());
    const QJsonArray changesA{QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "customers"}, {"filter", "business_id=eq." + a.businessId}}};
    // B asks for the whole table, so the subscription itself does not keep A's rows out; with a
    // filter on B's own business the check at the end would pass even if the server ignored who
    // may read a row.
    const QJsonArray changesAny{QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "customers"}}};
    ASSERT_EQ(watcherA.join("device_sessions_changes", a.accessToken, changesA), "ok");
    ASSERT_EQ(watcherB.join("device_sessions_changes", b.accessToken, changesAny), "ok");

    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_EQ(call("POST", "/rest/v1/customers", QJsonObject{{"id", id}, {"business_id", a.businessId}, {"name", "Ali"}, {"phone_number", "1"}}, a.accessToken).status, 201);
    const auto insert = watcherA.waitFor([](const QJsonObject& f) { return f.value("event") == "postgres_changes"; });
    ASSERT_TRUE(insert.has_value());
    const QJsonObject data = insert->value("payload").toObject().value("data").toObject();
    EXPECT_EQ(data.value("type").toString(), "INSERT");
    EXPECT_EQ(data.value("record").toObject().value("id").toString(), id);

    // Deleted only after the insert has arrived, so that the row still stands while its first
    // change is handed on.
    ASSERT_EQ(call("DELETE", "/rest/v1/customers?id=eq." + id, {}, a.accessToken).status, 204);
    EXPECT_TRUE(watcherA.waitFor([](const QJsonObject& f) {
        return f.value("payload").toObject().value("data").toObject().value("type") == "DELETE";
    }).has_value());
    Socket::wait([] { return false; }, 300);
    for (const QJsonObject& f : watcherB.frames)
        EXPECT_NE(f.value("event").toString(), "postgres_changes") << "B never sees A's rows";
}

} // namespace
} // namespace tv::test
