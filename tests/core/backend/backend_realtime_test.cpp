// The realtime socket against a WebSocket server on loopback that plays the backend's part.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrlQuery>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>

namespace tv {
namespace {

// Runs the server side of the socket inside the test. Each connection is appended to m_peers and
// each text message, parsed as JSON, to m_frames; tests then take frames in arrival order with
// nextFrame() and answer through the newest peer with toClient() or reply().
class BackendRealtimeTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Port 0 lets the system pick a free one; initialize() reads it back, so it can only run
        // after this.
        ASSERT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QWebSocketServer::newConnection, [this] {
            QWebSocket* peer = m_server.nextPendingConnection();
            m_requested = peer->requestUrl();
            // Closed peers stay in the list, so its size counts the connections made so far, which
            // is how the reconnect is checked.
            m_peers << peer;
            // A message that isn't a JSON object is recorded as an empty one, so it still takes
            // its place in the order.
            QObject::connect(peer, &QWebSocket::textMessageReceived,
                             [this](const QString& text) { m_frames << QJsonDocument::fromJson(text.toUtf8()).object(); });
        });
    }
    void TearDown() override
    {
        // The base fixture winds down while the peers still exist; they are deleted after it.
        AppTest::TearDown();
        qDeleteAll(m_peers);
    }
    void initialize()
    {
        // The space and the plus in the key show whether it is encoded properly in the socket's
        // URL.
        test::run(BackendClient::instance().initialize({QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()), QStringLiteral("pk test+1")}));
    }
    // The next frame the server received, waiting for it to arrive.
    QJsonObject nextFrame()
    {
        // A timeout yields an empty object, so a missing frame shows up as failed comparisons in
        // the caller.
        return test::waitUntil([this] { return !m_frames.isEmpty(); }) ? m_frames.takeFirst() : QJsonObject();
    }
    // Uses the newest connection, so after a reconnect frames go to the new socket. At least one
    // client must have connected already.
    void toClient(const QJsonObject& frame) { m_peers.last()->sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson())); }
    // Echoes the join's topic and ref, by which the client can match the answer to its request.
    void reply(const QJsonObject& join, const QJsonObject& payload)
    {
        toClient({{"topic", join["topic"]}, {"event", "phx_reply"}, {"payload", payload}, {"ref", join["ref"]}});
    }

    QWebSocketServer m_server{QStringLiteral("backend"), QWebSocketServer::NonSecureMode};
    QList<QWebSocket*> m_peers;
    QList<QJsonObject> m_frames;
    // Address of the latest connection; each new one overwrites it.
    QUrl m_requested;
};

// Follows one channel through its life: join, receive, send, lose the connection, rejoin by itself
// and leave. The steps share the same frame queue, so each expected frame has to be taken before
// the next is looked at.
TEST_F(BackendRealtimeTest, JoinsListensSendsAndRejoinsAfterADrop)
{
    BackendSession saved;
    saved.accessToken = QStringLiteral("jwt-1");
    saved.refreshToken = QStringLiteral("refresh-1");
    saved.expiresAt = QDateTime::currentSecsSinceEpoch() + 3600;
    // The session has to be stored before initialize(), which is expected to restore it; its
    // expiry lies an hour ahead so that it counts as current.
    test::fakeSecureStorage().values.insert(BackendAuth::kStoreKey, QJsonDocument(saved.toJson()).toJson());
    initialize();
    ASSERT_TRUE(BackendClient::instance().auth().isSignedIn());

    RealtimeChannel* channel = BackendClient::instance().realtime().channel("business-b1");
    QStringList statuses;
    QList<QJsonObject> broadcasts, changes;
    // Listeners are added before subscribe() because the join frame already lists the table
    // changes wanted.
    channel->onBroadcast("domain_updated", [&](const QJsonObject& p) { broadcasts << p; })
        .onPostgresChanges("device_sessions", "business_id=eq.b1", [&](const QJsonObject& d) { changes << d; });
    channel->subscribe([&](const QString& status, const QString&) { statuses << status; });

    const QJsonObject join = nextFrame();
    EXPECT_EQ(m_requested.path(), "/realtime/v1/websocket");
    // Decoded fully, so the comparison is with the key as it was given.
    EXPECT_EQ(QUrlQuery(m_requested).queryItemValue("apikey", QUrl::FullyDecoded), "pk test+1");
    EXPECT_EQ(QUrlQuery(m_requested).queryItemValue("vsn"), "1.0.0");
    EXPECT_EQ(join["topic"].toString(), "realtime:business-b1");
    EXPECT_EQ(join["event"].toString(), "phx_join");
    const QJsonObject expectedConfig{
        {"broadcast", QJsonObject{{"self", false}}},
        {"postgres_changes", QJsonArray{QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "device_sessions"}, {"filter", "business_id=eq.b1"}}}}};
    EXPECT_EQ(join["payload"]["config"].toObject(), expectedConfig);
    EXPECT_EQ(join["payload"]["access_token"].toString(), "jwt-1");

    reply(join, {{"status", "ok"}, {"response", QJsonObject()}});
    // Equality with the whole list also shows that no other status was reported along the way.
    ASSERT_TRUE(test::waitUntil([&] { return statuses == QStringList{"SUBSCRIBED"}; }));

    const auto broadcast = [](const char* event, const QJsonObject& inner) {
        return QJsonObject{{"topic", "realtime:business-b1"}, {"event", "broadcast"},
                           {"payload", QJsonObject{{"type", "broadcast"}, {"event", event}, {"payload", inner}}}};
    };
    // An event without a listener goes first; it must be dropped without disturbing the ones after
    // it.
    toClient(broadcast("someone_else", {{"n", 1}}));
    toClient(broadcast("domain_updated", {{"domain", "customers"}}));
    const QJsonObject row{{"table", "device_sessions"}, {"type", "UPDATE"}, {"record", QJsonObject{{"id", "d1"}}}, {"old_record", QJsonObject()}};
    toClient({{"topic", "realtime:business-b1"}, {"event", "postgres_changes"}, {"payload", QJsonObject{{"data", row}}}});
    // Frames on one socket arrive in order, so once this last one is in, both broadcasts have been
    // handled and the count below is final.
    ASSERT_TRUE(test::waitUntil([&] { return !changes.isEmpty(); }));
    ASSERT_EQ(broadcasts.size(), 1) << "only the event listened to";
    EXPECT_EQ(broadcasts.first(), (QJsonObject{{"domain", "customers"}}));
    // The listener gets the inner `data` object, not the payload around it.
    EXPECT_EQ(changes.first(), row);

    EXPECT_TRUE(channel->send("domain_updated", {{"domain", "products"}}));
    const QJsonObject sent = nextFrame();
    EXPECT_EQ(sent["event"].toString(), "broadcast");
    EXPECT_EQ(sent["payload"].toObject(), (QJsonObject{{"type", "broadcast"}, {"event", "domain_updated"}, {"payload", QJsonObject{{"domain", "products"}}}}));
    BackendClient::instance().realtime().sendAccessToken();
    const QJsonObject token = nextFrame();
    EXPECT_EQ(token["event"].toString(), "access_token");
    EXPECT_EQ(token["payload"]["access_token"].toString(), "jwt-1");

    m_peers.last()->close();
    // Waits for the client to notice the drop; until then it could still take the channel for
    // joined and accept the send.
    ASSERT_TRUE(test::waitUntil([&] { return statuses.contains("CHANNEL_ERROR"); }));
    EXPECT_FALSE(channel->send("domain_updated", {})) << "nothing is sent while the channel is down";
    // The test makes no second subscribe() call: the client reconnects and joins again on its own,
    // reporting to the same callback.
    const QJsonObject rejoin = nextFrame();
    EXPECT_EQ(m_peers.size(), 2) << "the socket reconnected";
    EXPECT_EQ(rejoin["event"].toString(), "phx_join");
    reply(rejoin, {{"status", "ok"}, {"response", QJsonObject()}});
    ASSERT_TRUE(test::waitUntil([&] { return statuses.count("SUBSCRIBED") == 2; }));

    channel->unsubscribe();
    EXPECT_EQ(nextFrame()["event"].toString(), "phx_leave");
    EXPECT_EQ(statuses.last(), "CLOSED");
}

TEST_F(BackendRealtimeTest, RefusedJoinIsAChannelError)
{
    initialize();
    RealtimeChannel* channel = BackendClient::instance().realtime().channel("business-b2");
    QList<std::pair<QString, QString>> statuses;
    channel->subscribe([&](const QString& status, const QString& error) { statuses.append({status, error}); });
    const QJsonObject join = nextFrame();
    EXPECT_FALSE(join["payload"].toObject().contains("access_token")) << "signed out: no token";
    // The reason inside the response is what the callback must receive as its error text.
    reply(join, {{"status", "error"}, {"response", QJsonObject{{"reason", "not a member of this business"}}}});
    ASSERT_TRUE(test::waitUntil([&] { return !statuses.isEmpty(); }));
    EXPECT_EQ(statuses.first(), std::pair(QStringLiteral("CHANNEL_ERROR"), QStringLiteral("not a member of this business")));
    EXPECT_FALSE(channel->isJoined());
    // Takes the name given to channel(), without the "realtime:" prefix used on the wire.
    BackendClient::instance().realtime().removeChannel("business-b2");
}

} // namespace
} // namespace tv
