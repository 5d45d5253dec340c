// The push receiver of a signed-in shop on the real backend's realtime channel: what another shop
// broadcasts as "admin_push" never reaches it, and an operator's selective push reaches the shop
// it names once (one inbox item, one banner) and no shop it does not name.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "features/notifications/services/notification_banner_hook.h"
#include "features/notifications/services/notification_storage_service.h"
#include "features/notifications/services/push_notification_receiver_service.h"
#include "realtime_socket.h"
#include "support/backend_app_test.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <memory>

namespace tv::test {
namespace {

// An account signed in over plain HTTP, for the sender's side: the operator's console or a
// forging shop, neither of which needs an app of its own here.
struct ReachSender {
    QString userId;
    QString token;
};

class PushReceiverReachTest : public BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        notification_banner::install([this](const QString& title, const QString&, std::function<void()>) { banners << title; });
    }
    void TearDown() override
    {
        notification_banner::install({});
        shop.reset();
        context().makeCurrent();
        BackendAppTest::TearDown();
    }

    QList<QPair<QByteArray, QByteArray>> keyHeaders(const QString& token) const
    {
        QList<QPair<QByteArray, QByteArray>> h{{"apikey", BackendHarness::publishableKey().toUtf8()}, {"Content-Type", "application/json"}};
        if (!token.isEmpty())
            h.append({"Authorization", "Bearer " + token.toUtf8()});
        return h;
    }
    HttpAnswer post(const QString& path, const QJsonObject& body, const QString& token = {}) const
    {
        return httpCall("POST", harness->baseUrl() + path, QJsonDocument(body).toJson(QJsonDocument::Compact), keyHeaders(token));
    }
    ReachSender sender(const QString& who) const
    {
        const QString email = uniqueEmail(who);
        EXPECT_EQ(post("/auth/v1/otp", {{"email", email}, {"create_user", true}}).status, 200);
        const auto s = post("/auth/v1/verify", {{"type", "email"}, {"email", email}, {"token", harness->lastCodeFor(email)}});
        EXPECT_EQ(s.status, 200) << s.body.toStdString();
        const QJsonObject session = QJsonDocument::fromJson(s.body).object();
        return {session.value("user").toObject().value("id").toString(), session.value("access_token").toString()};
    }

    // A shop's counter of its own, signed in, its receiver joined to the channel; every
    // "admin_push" the channel hands the receiver is noted by title.
    void openShop(const QString& who)
    {
        shop.reset();
        context().makeCurrent();
        shop = std::make_unique<AppContext>(home() + "/" + who);
        connectClient();
        signInByCode(uniqueEmail(who));
        shopUserId = BackendClient::instance().auth().session()->user.id;
        run(PushNotificationReceiverService::initialize());
        RealtimeChannel* channel = PushNotificationReceiverService::instance().channel();
        ASSERT_TRUE(channel);
        ASSERT_TRUE(waitUntil([channel] { return channel->isJoined(); })) << "the receiver never joined its channel";
        heard.clear();
        channel->onBroadcast(QStringLiteral("admin_push"), [this](const QJsonObject& p) { heard << p.value("title").toString(); });
    }
    static int inboxCount(const QString& title)
    {
        int n = 0;
        for (const AppNotificationItem& i : run(NotificationStorageService::getNotifications()))
            n += i.title == title ? 1 : 0;
        return n;
    }

    // What the console does for a selective push: the row, then "admin_push" with its fields.
    QJsonObject insertRow(const ReachSender& op, const QString& title, const QString& targetType, const QStringList& userIds) const
    {
        QJsonObject row{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"title", title}, {"body", "Body of " + title},
                        {"target_type", targetType}};
        if (targetType == QLatin1String("selective")) {
            const QJsonArray ids = QJsonArray::fromStringList(userIds);
            row.insert("target_users", ids);
            row.insert("recipient_count", ids.size());
            row.insert("extra_data", QJsonObject{{"target_phones", QJsonArray()}, {"target_user_ids", ids}, {"all_target_identifiers", ids}});
        }
        const auto a = post("/rest/v1/admin_notifications", row, op.token);
        EXPECT_EQ(a.status, 201) << a.body.toStdString();
        return row;
    }
    ReachSender newOperator() const
    {
        ReachSender op = sender("operator");
        EXPECT_TRUE(harness->grantOperator(op.userId));
        return op;
    }

    std::unique_ptr<AppContext> shop;
    QString shopUserId;
    QStringList banners;
    QStringList heard;
};

TEST_F(PushReceiverReachTest, AShopsAdminPushBroadcastReachesNoOtherAccountsReceiver)
{
    ASSERT_NO_FATAL_FAILURE(openShop("listening"));
    const ReachSender forger = sender("forger");
    const ReachSender op = newOperator();
    RealtimeSocket forgerSocket(harness->baseUrl()), console(harness->baseUrl());
    ASSERT_EQ(forgerSocket.join(PushNotificationReceiverService::kChannel, forger.token), "ok");
    ASSERT_EQ(console.join(PushNotificationReceiverService::kChannel, op.token), "ok");

    // A complete notification for everyone, as a forger would write it; then the operator's
    // broadcast, sent after it on the same channel: once that one arrived, the forged one would
    // have been there first.
    forgerSocket.broadcast(PushNotificationReceiverService::kChannel, "admin_push",
                           {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"title", "Forged offer"},
                            {"body", "Send your PIN"}, {"target_type", "all"}});
    console.broadcast(PushNotificationReceiverService::kChannel, "admin_push",
                      {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"title", "Operator marker"}, {"target_type", "all"}});
    ASSERT_TRUE(waitUntil([this] { return heard.contains("Operator marker"); })) << "the operator's broadcast never reached the shop";
    settle();
    EXPECT_FALSE(heard.contains("Forged offer")) << "another shop's broadcast reached this account";
    EXPECT_EQ(inboxCount("Forged offer"), 0);
    EXPECT_EQ(inboxCount("Operator marker"), 0) << "a broadcast naming no row was taken as one";
    EXPECT_TRUE(banners.isEmpty()) << banners.join(", ").toStdString();
}

TEST_F(PushReceiverReachTest, AnOperatorsSelectivePushReachesTheNamedShopOnceAndNoOtherShop)
{
    const ReachSender op = newOperator();
    RealtimeSocket console(harness->baseUrl());
    ASSERT_EQ(console.join(PushNotificationReceiverService::kChannel, op.token), "ok");

    // The named shop hears the row insert and the broadcast of one sending: one item, one banner.
    ASSERT_NO_FATAL_FAILURE(openShop("named"));
    const QString namedId = shopUserId;
    const QString title = "Eid offer " + QUuid::createUuid().toString(QUuid::Id128).left(6);
    const QJsonObject row = insertRow(op, title, "selective", {namedId});
    console.broadcast(PushNotificationReceiverService::kChannel, "admin_push", row);
    ASSERT_TRUE(waitUntil([&] { return heard.contains(title) && banners.contains(title); })) << "the named shop never showed it";
    // A later row for the same shop: its insert reaches the shop behind the first one's.
    const QString after = "Afterwards " + title;
    insertRow(op, after, "selective", {namedId});
    ASSERT_TRUE(waitUntil([&] { return inboxCount(after) == 1 && banners.contains(after); }));
    settle();
    EXPECT_EQ(inboxCount(title), 1);
    EXPECT_EQ(banners.count(title), 1) << "the row insert and the broadcast of one sending showed two banners";

    // Another shop on the channel while the same shop is named again.
    ASSERT_NO_FATAL_FAILURE(openShop("stranger"));
    banners.clear();
    int rowReads = 0;
    auto* network = shop->service<BackendClient>().findChild<QNetworkAccessManager*>();
    ASSERT_TRUE(network);
    QObject::connect(network, &QNetworkAccessManager::finished, shop.get(), [&rowReads](QNetworkReply* reply) {
        if (reply->url().path().endsWith(QLatin1String("/admin_notifications")))
            ++rowReads;
    });
    const QString second = "Second offer " + title;
    const QJsonObject secondRow = insertRow(op, second, "selective", {namedId});
    console.broadcast(PushNotificationReceiverService::kChannel, "admin_push", secondRow);
    // The operator's broadcast reaches every shop; the stranger asks for the row it names and is
    // not given it.
    ASSERT_TRUE(waitUntil([&] { return heard.contains(second) && rowReads >= 1; })) << "the stranger never checked the broadcast's row";
    const QString marker = "Marker " + title;
    insertRow(op, marker, "selective", {shopUserId});
    ASSERT_TRUE(waitUntil([&] { return inboxCount(marker) == 1; }));
    settle();
    EXPECT_EQ(inboxCount(second), 0) << "a selective push reached a shop it does not name";
    EXPECT_FALSE(banners.contains(second));
}

} // namespace
} // namespace tv::test
