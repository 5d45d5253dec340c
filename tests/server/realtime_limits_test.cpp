// What one socket, or one account with several, can cost the realtime hub: bounded channels and
// filters, only the application's channel names, sessions that stop at their expiry, sockets that
// do not read dropped, size and rate limits, and a LISTEN connection that survives a restart.
#include "realtime_socket.h"
#include "server_fixture.h"

#include <QtCore/QDateTime>
#include <QtCore/QRandomGenerator>
#include <QtNetwork/QTcpSocket>

namespace tv::test {
namespace {

// A subscriber that completes the handshake, joins one channel and then reads nothing more,
// as a stalled or hostile client does.
class IdleSubscriber {
public:
    // Handshake and join run blocking inside the constructor. A step that fails returns early and
    // leaves joined false, so a test must check joined before it relies on the socket.
    IdleSubscriber(const QString& baseUrl, const QString& channel, const QString& token)
    {
        const QUrl url(baseUrl);
        m_tcp.connectToHost(url.host(), quint16(url.port()));
        if (!m_tcp.waitForConnected(RealtimeSocket::kWaitMs))
            return;
        // The reply is awaited only up to the blank line that ends its headers, and neither its
        // status nor its accept key is checked. A fixed Sec-WebSocket-Key therefore does, and a
        // refused upgrade shows up later, as a join that is not answered.
        m_tcp.write("GET /realtime/v1/websocket?apikey=" + BackendHarness::publishableKey().toUtf8() + "&vsn=1.0.0 HTTP/1.1\r\n"
                    "Host: " + url.authority().toUtf8() + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        if (!readUntil("\r\n\r\n"))
            return;
        const QJsonObject join{{"topic", "realtime:" + channel},
                               {"event", "phx_join"},
                               {"payload", QJsonObject{{"config", QJsonObject{{"postgres_changes", QJsonArray()}}}, {"access_token", token}}},
                               {"ref", "1"}};
        sendMasked(QJsonDocument(join).toJson(QJsonDocument::Compact));
        // The marker is matched as raw bytes, so it relies on the server writing its JSON without
        // spaces. It can be searched for in the frame as it arrives because a server's frames are
        // not masked.
        joined = readUntil("\"status\":\"ok\"");
        // From here on the socket reads nothing: Qt stops taking bytes off the kernel.
        m_tcp.setReadBufferSize(1);
    }

    // Reads whatever comes until the server closes the connection or `ms` pass; answers
    // whether it was closed.
    bool drainUntilClosed(int ms, qint64* received)
    {
        // Zero means no limit in Qt. It lifts the one-byte limit set after the join, so the bytes
        // held back in the kernel can flow and the close behind them can be noticed.
        m_tcp.setReadBufferSize(0);
        QElapsedTimer t;
        t.start();
        // Each wait is cut to 100 ms so that the state and the clock are looked at again even when
        // nothing arrives. The read after the loop picks up bytes that came in together with the
        // close.
        while (t.elapsed() < ms && m_tcp.state() == QAbstractSocket::ConnectedState) {
            m_tcp.waitForReadyRead(100);
            *received += m_tcp.readAll().size();
        }
        *received += m_tcp.readAll().size();
        // A socket that never connected would also answer true here, which is another reason to
        // check joined first.
        return m_tcp.state() != QAbstractSocket::ConnectedState;
    }

    bool joined = false;

private:
    // Searches everything received so far and not just the latest read, so a marker split over two
    // reads is still found. It gives up after kWaitMs and then answers false.
    bool readUntil(const QByteArray& marker)
    {
        QElapsedTimer t;
        t.start();
        while (!m_seen.contains(marker) && t.elapsed() < RealtimeSocket::kWaitMs) {
            m_tcp.waitForReadyRead(100);
            m_seen += m_tcp.readAll();
        }
        return m_seen.contains(marker);
    }
    // A client's text frame: final, masked, with the length in the form its size needs.
    void sendMasked(const QByteArray& payload)
    {
        QByteArray frame;
        // 0x80 marks the frame as final and 0x01 as text.
        frame.append(char(0x81));
        // The top bit of the length byte says that the frame is masked, which leaves seven bits
        // for the length. Sizes up to 125 fit there; 126 announces two more bytes, high byte
        // first, so 600 bytes are written as 126, 0x02, 0x58. The eight-byte form is not written,
        // so a payload must stay below 65,536 bytes.
        if (payload.size() < 126) {
            frame.append(char(0x80 | payload.size()));
        } else {
            frame.append(char(0x80 | 126));
            frame.append(char((payload.size() >> 8) & 0xff));
            frame.append(char(payload.size() & 0xff));
        }
        // WebSocket requires a client to mask its frames, and a server must close the connection
        // on one that is not. The four key bytes go out ahead of the payload, and payload byte i
        // is XORed with key byte i % 4, so byte 5 uses key[1].
        const quint32 mask = QRandomGenerator::global()->generate();
        const char key[4] = {char(mask >> 24), char(mask >> 16), char(mask >> 8), char(mask)};
        frame.append(key, 4);
        for (qsizetype i = 0; i < payload.size(); ++i)
            frame.append(char(payload[i] ^ key[i % 4]));
        m_tcp.write(frame);
        // write only queues the frame in Qt's buffer; this pushes it out before the caller starts
        // to wait for an answer.
        m_tcp.waitForBytesWritten(RealtimeSocket::kWaitMs);
    }

    QTcpSocket m_tcp;
    // Holds the handshake's reply and the join's answer together and is never cleared. What
    // drainUntilClosed reads is only counted, not kept here.
    QByteArray m_seen;
};

class RealtimeLimitsTest : public ServerTest {
protected:
    // More businesses of the owner, made in one request.
    QStringList addBusinesses(const Owner& o, int n)
    {
        QStringList ids;
        QJsonArray rows;
        for (int i = 0; i < n; ++i) {
            ids << QUuid::createUuid().toString(QUuid::WithoutBraces);
            rows.append(QJsonObject{{"id", ids.last()}, {"owner_id", o.userId}, {"name", QStringLiteral("Branch %1").arg(i)}});
        }
        // The ids are chosen here and not read from the answer, so they are returned even if the
        // insert fails. The failure is recorded and the test goes on.
        const auto r = call("POST", "/rest/v1/businesses", rows, o.accessToken);
        EXPECT_EQ(r.status, 201) << r.body.toStdString();
        return ids;
    }

    HttpAnswer addCustomer(const Owner& o, const QString& name)
    {
        return call("POST", "/rest/v1/customers",
                    QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", o.businessId}, {"name", name},
                                {"phone_number", "0300"}},
                    o.accessToken);
    }

    // The n entries are identical on purpose: a bound on filters has to count entries, not
    // distinct ones, and a row that matches all of them can show whether it is sent once or n
    // times.
    static QJsonArray customerChanges(int n = 1)
    {
        QJsonArray changes;
        for (int i = 0; i < n; ++i)
            changes.append(QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "customers"}});
        return changes;
    }

    static std::function<bool(const QJsonObject&)> rowNamed(const QString& name)
    {
        // The name is captured by value, so the predicate may outlive the argument. A key missing
        // on the way down yields an empty object or string in Qt, so such a frame simply does not
        // match a non-empty name.
        return [name](const QJsonObject& f) {
            return RealtimeSocket::isRowChange(f)
                && f.value("payload").toObject().value("data").toObject().value("record").toObject().value("name").toString() == name;
        };
    }
};

// A signed-out session's token opens no channel, though it has not expired.
TEST_F(RealtimeLimitsTest, ASignedOutSessionJoinsNothing)
{
    const Owner a = newOwner("Ali");
    const QJsonArray changes{QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "customers"}, {"filter", "business_id=eq." + a.businessId}}};
    {
        // The same token, channel and filter are accepted first, so the refusal after the logout
        // can only come from the logout. The scope closes this socket before the session ends.
        RealtimeSocket before(harness->baseUrl());
        ASSERT_EQ(before.join("retail_sync_" + a.businessId, a.accessToken, changes), "ok");
    }
    ASSERT_LT(call("POST", "/auth/v1/logout", QJsonObject{}, a.accessToken).status, 300);
    RealtimeSocket after(harness->baseUrl());
    EXPECT_NE(after.join("retail_sync_" + a.businessId, a.accessToken, changes), "ok");
}

TEST_F(RealtimeLimitsTest, ChannelsAndFiltersPerSocketAreBounded)
{
    const Owner a = newOwner("Ali");
    // Fifty branches are enough to reach 100 channels: one for the owner's own business, 50
    // retail_sync and 49 invoices_sync.
    const QStringList branches = addBusinesses(a, 50);
    RealtimeSocket socket(harness->baseUrl());
    // The refused join must leave nothing behind, as the same channel is joined with 32 filters
    // right after it.
    EXPECT_EQ(socket.join("retail_sync_" + a.businessId, a.accessToken, customerChanges(33)), "error") << "33 filters on one channel";
    EXPECT_EQ(socket.join("retail_sync_" + a.businessId, a.accessToken, customerChanges(32)), "ok") << "32 filters";
    // Starts at one for the channel just joined. Each of the first 49 branches adds two, which
    // makes 99; the last adds its retail_sync channel for 100, and the check in the loop then
    // skips its invoices_sync. A refused join adds nothing and is caught by the assertion after
    // the loop.
    int joined = 1;
    for (const QString& b : branches) {
        joined += socket.join("retail_sync_" + b, a.accessToken) == "ok";
        if (joined < 100)
            joined += socket.join("invoices_sync_" + b, a.accessToken) == "ok";
    }
    ASSERT_EQ(joined, 100);
    EXPECT_EQ(socket.join("device_sessions_changes", a.accessToken), "error") << "a 101st channel";
    // With the socket already full, this passes only if a repeated join replaces the earlier one
    // instead of counting as a new channel.
    EXPECT_EQ(socket.join("retail_sync_" + a.businessId, a.accessToken, customerChanges(1)), "ok") << "joining a joined channel again";
}

struct ChannelCase {
    const char* name;
    QString channel;
    const char* status;
};

TEST_F(RealtimeLimitsTest, OnlyTheApplicationsChannelNamesAreJoinable)
{
    const Owner a = newOwner("Ali");
    const Owner b = newOwner("Khalid");
    const ChannelCase cases[] = {
        {"own cloud mirror", "retail_sync_" + a.businessId, "ok"},
        {"own bills", "invoices_sync_" + a.businessId, "ok"},
        {"bills with no business", "public:invoices_live_sync", "ok"},
        {"device sessions", "device_sessions_changes", "ok"},
        {"own referrals", "referrals_realtime_" + a.userId, "ok"},
        {"own wallet", "wallet_realtime_" + a.userId, "ok"},
        {"operator pushes", "talvoro_alerts", "ok"},
        {"operator settings", "admin_notifications_config_sync", "ok"},
        {"another owner's bills", "invoices_sync_" + b.businessId, "error"},
        {"another account's wallet", "wallet_realtime_" + b.userId, "error"},
        {"a room of one's own choosing", "ali_and_khalid", "error"},
        {"a known name with a tail", "device_sessions_changes_2", "error"},
        {"empty", "", "error"},
    };
    // A new socket for each case keeps one answer from depending on the channels joined before it.
    for (const ChannelCase& c : cases) {
        RealtimeSocket socket(harness->baseUrl());
        EXPECT_EQ(socket.join(c.channel, a.accessToken), c.status) << c.name;
    }
}

TEST_F(RealtimeLimitsTest, DeviceSessionsChangesCarryOnlyTheCallersOwnBusiness)
{
    const Owner a = newOwner("Ali");
    const Owner b = newOwner("Khalid");
    RealtimeSocket counter1(harness->baseUrl()), counter2(harness->baseUrl()), stranger(harness->baseUrl());
    // No business filter is given, so keeping the owners' rows apart is left entirely to the
    // server.
    const QJsonArray sessions{QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "device_sessions"}}};
    ASSERT_EQ(counter1.join("device_sessions_changes", a.accessToken, sessions), "ok");
    ASSERT_EQ(counter2.join("device_sessions_changes", a.accessToken, sessions), "ok");
    ASSERT_EQ(stranger.join("device_sessions_changes", b.accessToken, sessions), "ok");

    counter1.broadcast("device_sessions_changes", "kick", {{"device", "counter 2"}});
    stranger.broadcast("device_sessions_changes", "kick", {{"device", "counter 1"}});
    const auto isBroadcast = [](const QJsonObject& f) { return f.value("event") == "broadcast"; };
    EXPECT_TRUE(counter2.waitFor(isBroadcast).has_value()) << "the owner's other device hears it";
    const auto pin = call("POST", "/rest/v1/device_sessions",
                          QJsonObject{{"business_id", a.businessId}, {"device_fingerprint", "counter-2"}, {"device_name", "Counter 2"}},
                          a.accessToken);
    ASSERT_EQ(pin.status, 201) << pin.body.toStdString();
    EXPECT_TRUE(counter1.waitFor(RealtimeSocket::isRowChange).has_value()) << "the owner sees its own device rows";
    // The condition is never true, so this always lasts the full 500 ms. Stray frames get that
    // time to arrive; without it the zero counts below could pass merely by looking too early.
    RealtimeSocket::wait([] { return false; }, 500);
    EXPECT_EQ(stranger.count(isBroadcast), 0) << "another owner's broadcast";
    EXPECT_EQ(stranger.count(RealtimeSocket::isRowChange), 0) << "another owner's device rows";
    EXPECT_EQ(counter2.count(isBroadcast), 1) << "only its own owner's broadcast";
}

TEST_F(RealtimeLimitsTest, AnExpiredSessionStopsReceivingRowsUntilRefreshed)
{
    const Owner a = newOwner("Ali");
    // Six seconds leave room for the join and the first insert to finish while the token is still
    // valid.
    const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 6;
    // The owner's own session's claims, with a near expiry.
    QJsonObject claims = QJsonDocument::fromJson(QByteArray::fromBase64(a.accessToken.section('.', 1, 1).toLatin1(),
                                                                        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
                             .object();
    claims.insert("exp", double(expiry));
    // Signed anew because the changed expiry would not match the old signature. Only the socket
    // uses this token; the inserts use the owner's normal one, so they still succeed after the
    // expiry.
    const QString shortLived = BackendHarness::signToken(claims);
    RealtimeSocket socket(harness->baseUrl());
    const QJsonArray changes{QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", "customers"}, {"filter", "business_id=eq." + a.businessId}}};
    ASSERT_EQ(socket.join("device_sessions_changes", shortLived, changes), "ok");
    ASSERT_EQ(addCustomer(a, "Before expiry").status, 201);
    EXPECT_TRUE(socket.waitFor(rowNamed("Before expiry")).has_value());

    RealtimeSocket::wait([&] { return QDateTime::currentSecsSinceEpoch() > expiry; });
    ASSERT_EQ(addCustomer(a, "After expiry").status, 201);
    EXPECT_FALSE(socket.waitFor(rowNamed("After expiry"), 1500).has_value()) << "a session past its expiry";

    // The new token goes to the channel already joined. There is no second join, so rows that
    // arrive afterwards come through the original subscription and its filter.
    socket.send({{"topic", "realtime:device_sessions_changes"}, {"event", "access_token"}, {"payload", QJsonObject{{"access_token", a.accessToken}}}, {"ref", "9"}});
    ASSERT_TRUE(socket.answers()) << "the refresh is read before the next row";
    ASSERT_EQ(addCustomer(a, "After refresh").status, 201);
    EXPECT_TRUE(socket.waitFor(rowNamed("After refresh")).has_value()) << "a refreshed session receives again";
}

TEST_F(RealtimeLimitsTest, ASubscriberThatDoesNotReadIsDropped)
{
    const Owner a = newOwner("Ali");
    const QString channel = "retail_sync_" + a.businessId;
    IdleSubscriber idle(harness->baseUrl(), channel, a.accessToken);
    ASSERT_TRUE(idle.joined);
    RealtimeSocket sender(harness->baseUrl()), reader(harness->baseUrl());
    ASSERT_EQ(sender.join(channel, a.accessToken), "ok");
    ASSERT_EQ(reader.join(channel, a.accessToken), "ok");

    // Far more than the kernel's buffers on both ends and the server's bound together, sent in
    // step with the reader so only the idle subscriber falls behind.
    constexpr int kBroadcasts = 60;
    // Each character takes one byte in UTF-8, so the 60 broadcasts carry 60 x 524,288 = 31,457,280
    // bytes of blob.
    const QString chunk(512 * 1024, QLatin1Char('x'));
    const auto isBroadcast = [](const QJsonObject& f) { return f.value("event") == "broadcast"; };
    for (int i = 0; i < kBroadcasts; ++i) {
        sender.broadcast(channel, "domain_updated", {{"domain", "pos_settings"}, {"blob", chunk}});
        // Waits until the reader has i + 1 broadcasts before the next is sent. Without this pacing
        // the reader could fall behind as well and be dropped like the idle one.
        RealtimeSocket::wait([&] { return reader.count(isBroadcast) > i; });
    }
    EXPECT_EQ(reader.count(isBroadcast), kBroadcasts) << "a subscriber that reads gets every broadcast";

    qint64 received = 0;
    EXPECT_TRUE(idle.drainUntilClosed(RealtimeSocket::kWaitMs, &received)) << "the idle subscriber was dropped";
    // received counts raw bytes, frame headers and JSON included, while the right side counts the
    // blobs alone. A subscriber that was sent everything would therefore exceed it.
    EXPECT_LT(received, qint64(kBroadcasts) * chunk.size()) << "and not sent everything";
    EXPECT_TRUE(sender.answers()) << "the others go on";
}

struct SocketAbuseCase {
    const char* name;
    std::function<void(RealtimeSocket&)> send;
    bool staysOpen;
};

TEST_F(RealtimeLimitsTest, MessageSizeAndRatePerSocketAreBounded)
{
    const Owner a = newOwner("Ali");
    const QString channel = "retail_sync_" + a.businessId;
    // Returns the action for a case instead of running it. The count is captured by value because
    // the returned function is called long after this one has ended.
    const auto heartbeats = [](int n) {
        return [n](RealtimeSocket& s) {
            for (int i = 0; i < n; ++i)
                s.send({{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", QJsonObject()}, {"ref", "x"}});
        };
    };
    const auto broadcastOf = [channel](int bytes) {
        return [channel, bytes](RealtimeSocket& s) { s.broadcast(channel, "domain_updated", {{"blob", QString(bytes, QLatin1Char('x'))}}); };
    };
    // Each bound is tested from both sides: the largest accepted message lies between 900 KiB and
    // 1.5 MiB, and the accepted burst between 150 and 2,000 messages. The bounds can be tuned
    // within those gaps without breaking the test.
    const SocketAbuseCase cases[] = {
        {"a 900 KiB message", broadcastOf(900 * 1024), true},
        {"a 1.5 MiB message", broadcastOf(1536 * 1024), false},
        {"150 heartbeats at once", heartbeats(150), true},
        {"2,000 heartbeats at once", heartbeats(2000), false},
    };
    for (const SocketAbuseCase& c : cases) {
        RealtimeSocket socket(harness->baseUrl());
        ASSERT_EQ(socket.join(channel, a.accessToken), "ok") << c.name;
        c.send(socket);
        // An answer after the burst shows that the server read through it and kept the socket. In
        // the other cases the server itself has to close the connection.
        if (c.staysOpen)
            EXPECT_TRUE(socket.answers()) << c.name;
        else
            EXPECT_TRUE(socket.waitClosed()) << c.name;
    }
}

TEST_F(RealtimeLimitsTest, AFloodOfFiltersFromOneAccountDoesNotStallAnotherShop)
{
    const Owner attacker = newOwner("Flood");
    const Owner shop = newOwner("Ali");
    const QStringList branches = addBusinesses(attacker, 50);
    RealtimeSocket flood1(harness->baseUrl()), flood2(harness->baseUrl()), watcher(harness->baseUrl());
    int joined = 0;
    // Two sockets are needed because one holds at most 100 channels: 50 branches x 2 channels x 20
    // filters is 2,000 filters on each.
    for (RealtimeSocket* s : {&flood1, &flood2})
        for (const QString& b : branches) {
            joined += s->join("retail_sync_" + b, attacker.accessToken, customerChanges(20)) == "ok";
            joined += s->join("invoices_sync_" + b, attacker.accessToken, customerChanges(20)) == "ok";
        }
    ASSERT_EQ(joined, 200) << "two sockets, 100 channels of 20 filters each";
    ASSERT_EQ(watcher.join("retail_sync_" + shop.businessId, shop.accessToken,
                           QJsonArray{QJsonObject{{"event", "INSERT"}, {"table", "customers"}, {"filter", "business_id=eq." + shop.businessId}}}),
              "ok");

    // The attacker's own rows in every branch fan out to all 4,000 of its filters; a row travels
    // only on its own branch's two channels of each socket.
    QJsonArray rows;
    for (const QString& b : branches)
        for (int i = 0; i < 4; ++i)
            rows.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", b},
                                    {"name", QStringLiteral("Flood %1").arg(i)}, {"phone_number", "0"}});
    ASSERT_EQ(call("POST", "/rest/v1/customers", rows, attacker.accessToken).status, 201);
    // 50 branches x 4 rows is 200 rows, and each row reaches two channels of a socket, so 400
    // frames are due on each flooding socket. Were a frame sent for each filter, it would be 20
    // times as many.
    const int frames = int(rows.size()) * 2;

    // The clock starts once the flood's rows are stored, so it measures only the other shop's
    // insert while their frames are still being handed out.
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(addCustomer(shop, "Bilal").status, 201);
    EXPECT_LT(t.elapsed(), 3000) << "another shop's insert answers while the flood fans out";
    EXPECT_TRUE(watcher.waitFor(rowNamed("Bilal")).has_value()) << "and its own watcher still hears it";
    // Stops as soon as enough frames are in, or after 30 seconds. The exact comparison below then
    // catches both missing frames and surplus ones that have arrived by then.
    RealtimeSocket::wait([&] { return flood1.count(RealtimeSocket::isRowChange) >= frames; }, 30000);
    EXPECT_EQ(flood1.count(rowNamed("Bilal")), 0) << "the attacker never sees the shop's row";
    EXPECT_EQ(flood1.count(RealtimeSocket::isRowChange), frames) << "one frame per row and channel of its branch, whatever the filters";
}

TEST_F(RealtimeLimitsTest, RowChangesResumeAfterPostgresRestarts)
{
    const Owner a = newOwner("Ali");
    // Joined once, before the restart, and never again, so a row heard later proves that the
    // subscription outlived the database connection.
    RealtimeSocket socket(harness->baseUrl());
    const QJsonArray changes{QJsonObject{{"event", "INSERT"}, {"table", "customers"}, {"filter", "business_id=eq." + a.businessId}}};
    ASSERT_EQ(socket.join("device_sessions_changes", a.accessToken, changes), "ok");
    QString why;
    ASSERT_TRUE(harness->restartPostgres(&why)) << why.toStdString();

    // The server's own connections come back as they are used; a row written once they have
    // must reach the socket.
    bool heard = false;
    QElapsedTimer t;
    t.start();
    // Every attempt writes a customer with a new name, so the frame that ends the loop belongs to
    // a row written after the restart. A refused insert is retried after 300 ms, and a stored row
    // that stays unheard for 1.5 seconds is given up for the next.
    for (int i = 0; !heard && t.elapsed() < 30000; ++i) {
        const QString name = QStringLiteral("After restart %1").arg(i);
        if (addCustomer(a, name).status == 201)
            heard = socket.waitFor(rowNamed(name), 1500).has_value();
        else
            RealtimeSocket::wait([] { return false; }, 300);
    }
    EXPECT_TRUE(heard) << "the LISTEN connection listens again";
    EXPECT_TRUE(socket.answers()) << "the socket itself stayed up";
    // Later tests get a server whose connections are all fresh.
    harness->stopServer();
    ASSERT_TRUE(harness->startServer());
}

} // namespace
} // namespace tv::test
