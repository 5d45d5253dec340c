// Live rows follow the credential that subscribed, as it stands when the row is delivered: a
// counter paired to one shop hears only that shop, a paused counter only of its own device row,
// a removed counter's socket is closed, and a signed-out session hears nothing more.
#include "device_credential_fixture.h"
#include "realtime_socket.h"

namespace tv::test {
namespace {

// Gives one owner two shops, so a test can tell "another shop" from "another account": whatever
// keeps a counter from the second shop's rows cannot be a difference of owner. Rows are written
// over REST with the owner's token and looked for on the sockets with the predicates from
// change().
class RealtimeDeviceAccessTest : public DeviceCredentialFixture {
protected:
    void SetUp() override
    {
        DeviceCredentialFixture::SetUp();
        if (!harness)
            return;
        shop1 = owner.businessId;
        shop2 = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The second shop is inserted under the same owner_id as the first, with an id made here
        // so that channel names can be built from it.
        const auto b = call("POST", "/rest/v1/businesses", QJsonObject{{"id", shop2}, {"owner_id", owner.userId}, {"name", "Ali's branch"}},
                            owner.accessToken);
        ASSERT_EQ(b.status, 201) << b.body.toStdString();
    }

    // Unfiltered, so only the server decides what arrives.
    static QJsonArray watching(const QString& table)
    {
        return {QJsonObject{{"event", "*"}, {"schema", "public"}, {"table", table}}};
    }

    // The name is what the tests recognise a row by, so each one used within a test has to differ.
    // A failed ASSERT leaves only this helper, not the test that called it.
    void addCustomer(const QString& businessId, const QString& name)
    {
        QJsonObject row = customer(businessId);
        row.insert("name", name);
        ASSERT_EQ(add(owner.accessToken, row), 201) << name.toStdString();
    }

    // Written with the owner's token, so the counter's own credential plays no part in pausing,
    // renaming or resuming it.
    void setDevice(const QString& sessionId, const QJsonObject& values)
    {
        ASSERT_EQ(call("PATCH", "/rest/v1/device_sessions?id=eq." + sessionId, values, owner.accessToken).status, 204);
    }

    // A row change on `channel` whose record (the old one for a delete) has `key` = `value`.
    static std::function<bool(const QJsonObject&)> change(const QString& channel, const QString& table, const QString& key,
                                                          const QJsonValue& value)
    {
        // Captures by value, because the predicate is used after the arguments it was built from
        // are gone.
        return [=](const QJsonObject& f) {
            const QJsonObject data = f.value("payload").toObject().value("data").toObject();
            // A delete has its row in old_record, so matching a removed device by id works the
            // same way as matching an insert or update.
            const QJsonObject row = data.value("type") == "DELETE" ? data.value("old_record").toObject() : data.value("record").toObject();
            // The topic is part of the match because one socket may get the same row on several
            // channels. "Bilal of shop 1" reaches the counter on both rows1 and the shared
            // channel, and each counts as 1 there. Values compare with their JSON type, so false
            // does not match a missing key.
            return RealtimeSocket::isRowChange(f) && f.value("topic") == "realtime:" + channel && data.value("table") == table
                && row.value(key) == value;
        };
    }
    static std::function<bool(const QJsonObject&)> customerNamed(const QString& channel, const QString& name)
    {
        return change(channel, "customers", "name", name);
    }

    QString shop1, shop2;
};

// One line of the delivery table: which row, known by table, key and value, is looked for on which
// channel of which socket, and whether it should be there. The socket is borrowed from the test,
// and name is the message shown on failure.
struct Delivery {
    const char* name;
    RealtimeSocket* socket;
    QString channel;
    const char* table;
    const char* key;
    const char* value;
    bool arrives;
};

// Joins all channels first, then writes one row per shop plus a profile change, then a last row
// per shop. After those last rows have arrived, the counts are final and absence can be checked
// without a pause.
TEST_F(RealtimeDeviceAccessTest, ARowTravelsOnlyOnChannelsOfItsOwnShopToWhoMayReadIt)
{
    const QString counterToken = pairedDevice("staff", 3);
    RealtimeSocket ownerSocket(harness->baseUrl()), counterSocket(harness->baseUrl());
    const QString rows1 = "rows_sync_" + shop1, rows2 = "rows_sync_" + shop2, sessions = "device_sessions_changes";
    ASSERT_EQ(ownerSocket.join(rows1, owner.accessToken, watching("customers")), "ok");
    ASSERT_EQ(ownerSocket.join(rows2, owner.accessToken, watching("customers")), "ok");
    ASSERT_EQ(counterSocket.join(rows1, counterToken, watching("customers")), "ok");
    ASSERT_EQ(ownerSocket.join(sessions, owner.accessToken, watching("profiles")), "ok");
    // One channel with two subscriptions, so the customers rows prove the channel is live while
    // the profile change is expected to stay away.
    QJsonArray customersAndProfiles = watching("customers");
    customersAndProfiles.append(watching("profiles").first());
    ASSERT_EQ(counterSocket.join(sessions, counterToken, customersAndProfiles), "ok");
    EXPECT_EQ(counterSocket.join(rows2, counterToken, watching("customers")), "error") << "the counter's shop is shop 1";

    addCustomer(shop1, "Bilal of shop 1");
    addCustomer(shop2, "Danish of shop 2");
    // The owner's profile holds the PIN verifier, which no counter reads.
    ASSERT_EQ(call("PATCH", "/rest/v1/profiles?id=eq." + owner.userId, QJsonObject{{"full_name", "Ali Khan"}}, owner.accessToken).status, 204);
    // Rows reach a socket in the order they were written: once a channel has its shop's last
    // row, anything else would have come before it.
    addCustomer(shop1, "last of shop 1");
    addCustomer(shop2, "last of shop 2");
    // The counter is never sent shop 2's last row, so both its channels wait for shop 1's, which
    // was written after everything the table denies it. The owner's shared channel watches only
    // profiles and needs no entry: its change was written before the last rows that the same
    // socket waits for.
    const struct {
        RealtimeSocket* socket;
        QString channel;
        const char* last;
    } ends[] = {{&ownerSocket, rows1, "last of shop 1"}, {&ownerSocket, rows2, "last of shop 2"},
                {&counterSocket, rows1, "last of shop 1"}, {&counterSocket, sessions, "last of shop 1"}};
    for (const auto& e : ends)
        ASSERT_TRUE(e.socket->waitFor(customerNamed(e.channel, e.last)).has_value()) << e.channel.toStdString();

    const Delivery cases[] = {
        {"the owner's shop-1 channel carries shop 1", &ownerSocket, rows1, "customers", "name", "Bilal of shop 1", true},
        {"the owner's shop-1 channel does not carry shop 2", &ownerSocket, rows1, "customers", "name", "Danish of shop 2", false},
        {"the owner's shop-2 channel carries shop 2", &ownerSocket, rows2, "customers", "name", "Danish of shop 2", true},
        {"the owner's shop-2 channel does not carry shop 1", &ownerSocket, rows2, "customers", "name", "Bilal of shop 1", false},
        {"the counter's channel carries its shop", &counterSocket, rows1, "customers", "name", "Bilal of shop 1", true},
        {"the counter's channel does not carry the owner's other shop", &counterSocket, rows1, "customers", "name", "Danish of shop 2", false},
        {"a shared channel carries the counter's shop", &counterSocket, sessions, "customers", "name", "Bilal of shop 1", true},
        {"a shared channel does not carry the owner's other shop to the counter", &counterSocket, sessions, "customers", "name",
         "Danish of shop 2", false},
        {"the owner hears of its profile", &ownerSocket, sessions, "profiles", "full_name", "Ali Khan", true},
        {"the counter does not", &counterSocket, sessions, "profiles", "full_name", "Ali Khan", false},
    };
    // An exact count, so a row delivered twice on one channel fails as well as one that is
    // missing.
    for (const Delivery& c : cases)
        EXPECT_EQ(c.socket->count(change(c.channel, c.table, c.key, c.value)), c.arrives ? 1 : 0) << c.name;
}

// Keeps one socket open across pause and resume, and opens a second during the pause, so that both
// delivery on an old subscription and the joining of a new one are checked.
TEST_F(RealtimeDeviceAccessTest, APausedCounterHearsOnlyOfItsOwnDeviceRowUntilResumed)
{
    QString sessionId;
    const QString token = pairedDevice("cashier", 5, &sessionId);
    const QString rows = "rows_sync_" + shop1, sessions = "device_sessions_changes";
    RealtimeSocket counter(harness->baseUrl());
    ASSERT_EQ(counter.join(rows, token, watching("customers")), "ok");
    ASSERT_EQ(counter.join(sessions, token, watching("device_sessions")), "ok");

    setDevice(sessionId, {{"is_active", false}});
    EXPECT_TRUE(counter.waitFor(change(sessions, "device_sessions", "is_active", false)).has_value()) << "it learns it was paused";
    addCustomer(shop1, "sold while paused");
    // Its own row comes after the shop's row was written.
    setDevice(sessionId, {{"device_name", "Till, paused"}});
    ASSERT_TRUE(counter.waitFor(change(sessions, "device_sessions", "device_name", "Till, paused")).has_value()) << "its own row still arrives";
    EXPECT_EQ(counter.count(customerNamed(rows, "sold while paused")), 0) << "a paused counter hears nothing of the shop";

    // A fresh socket, since the first one's channels were joined before the pause and say nothing
    // about joining during it.
    RealtimeSocket again(harness->baseUrl());
    EXPECT_EQ(again.join(rows, token, watching("customers")), "error") << "nor joins the shop's channel anew";
    ASSERT_EQ(again.join(sessions, token, watching("device_sessions")), "ok") << "but may listen for its resume";

    setDevice(sessionId, {{"is_active", true}});
    EXPECT_TRUE(again.waitFor(change(sessions, "device_sessions", "is_active", true)).has_value()) << "it learns it was resumed";
    addCustomer(shop1, "sold after the resume");
    // This socket never rejoined: the subscription made before the pause carries rows again once
    // the device is active.
    EXPECT_TRUE(counter.waitFor(customerNamed(rows, "sold after the resume")).has_value()) << "and hears the shop again";
    // The same socket, token and channel that were refused during the pause.
    EXPECT_EQ(again.join(rows, token, watching("customers")), "ok");
}

// The second counter has the same role and shop and stays paired, so it shows that the removal
// touches one device and not the shop's channel.
TEST_F(RealtimeDeviceAccessTest, ARemovedCountersSocketIsToldAndClosed)
{
    QString removedId;
    const QString removedToken = pairedDevice("staff", 3, &removedId);
    const QString keptToken = pairedDevice("staff", 3);
    const QString rows = "rows_sync_" + shop1, sessions = "device_sessions_changes";
    RealtimeSocket removed(harness->baseUrl()), kept(harness->baseUrl());
    for (auto [socket, token] : {std::pair{&removed, removedToken}, std::pair{&kept, keptToken}}) {
        ASSERT_EQ(socket->join(rows, token, watching("customers")), "ok");
        ASSERT_EQ(socket->join(sessions, token, watching("device_sessions")), "ok");
    }

    ASSERT_EQ(call("DELETE", "/rest/v1/device_sessions?id=eq." + removedId, {}, owner.accessToken).status, 204);
    // Matched through old_record, as the change is a delete. The notice has to get through before
    // the close, otherwise the counter would lose its connection without learning why.
    EXPECT_TRUE(removed.waitFor(change(sessions, "device_sessions", "id", removedId)).has_value()) << "told of its own removal";
    EXPECT_TRUE(removed.waitClosed()) << "then its socket is closed";
    addCustomer(shop1, "sold after the removal");
    EXPECT_TRUE(kept.waitFor(customerNamed(rows, "sold after the removal")).has_value()) << "the shop's other counter hears on";
    EXPECT_TRUE(kept.connected());
    // Looked at only after the kept counter has received the row, so the row is known to have been
    // sent out.
    EXPECT_EQ(removed.count(customerNamed(rows, "sold after the removal")), 0);

    RealtimeSocket again(harness->baseUrl());
    // Stricter than a pause: a paused counter may still join this channel to hear of its resume, a
    // removed one may not.
    EXPECT_EQ(again.join(sessions, removedToken, watching("device_sessions")), "error") << "its credential opens nothing";
}

TEST_F(RealtimeDeviceAccessTest, ASignedOutSessionsOpenSocketHearsNothingMore)
{
    const QString rows = "rows_sync_" + shop1;
    // A second session of the same account, so the two sockets differ only in the session behind
    // their token.
    const QString otherPc = signInByCode(owner.email).value("access_token").toString();
    RealtimeSocket staying(harness->baseUrl()), leaving(harness->baseUrl());
    ASSERT_EQ(staying.join(rows, owner.accessToken, watching("customers")), "ok");
    ASSERT_EQ(leaving.join(rows, otherPc, watching("customers")), "ok");
    addCustomer(shop1, "before the sign-out");
    // Shows that the leaving socket did receive rows; without this, the zero at the end would also
    // pass for a subscription that never worked.
    ASSERT_TRUE(leaving.waitFor(customerNamed(rows, "before the sign-out")).has_value());

    ASSERT_LT(call("POST", "/auth/v1/logout", QJsonObject{}, otherPc).status, 300);
    addCustomer(shop1, "after the sign-out");
    ASSERT_TRUE(staying.waitFor(customerNamed(rows, "after the sign-out")).has_value()) << "the owner's other session hears on";
    // The condition is never true, so this waits out the full 500 ms. Order holds within one
    // socket but not between two, so the row reaching the staying socket does not prove that the
    // leaving one had its turn.
    RealtimeSocket::wait([] { return false; }, 500);
    EXPECT_EQ(leaving.count(customerNamed(rows, "after the sign-out")), 0) << "the ended session hears nothing";
}

} // namespace
} // namespace tv::test
