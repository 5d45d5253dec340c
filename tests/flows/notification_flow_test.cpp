// An operator's announcement reaching a shop owner whose app is open on the desktop dashboard,
// against the real backend: the banner slides in with "Just now" and the title, a tap on it opens
// the notification centre with the item, and the bell counts it until "Mark as read". Pictures of
// the banner over the dashboard and of the centre, in English and Urdu, at 1366 and 400 px.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/widgets/snack_bar.h"
#include "features/notifications/services/notification_banner_hook.h"
#include "features/notifications/services/push_notification_receiver_service.h"
#include "features/notifications/widgets/notification_card.h"
#include "server/realtime_socket.h"
#include "support/app_window_test.h"
#include "ui/features/chosen_language.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUuid>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace tv {
namespace {

class NotificationFlowTest : public test::AppWindowTest {
protected:
    void TearDown() override
    {
        test::chooseLanguage(QStringLiteral("en"));
        AppWindowTest::TearDown();
    }
    QList<QPair<QByteArray, QByteArray>> keyHeaders(const QString& token) const
    {
        QList<QPair<QByteArray, QByteArray>> h{{"apikey", test::BackendHarness::publishableKey().toUtf8()}, {"Content-Type", "application/json"}};
        if (!token.isEmpty())
            h.append({"Authorization", "Bearer " + token.toUtf8()});
        return h;
    }
    test::HttpAnswer post(const QString& path, const QJsonObject& body, const QString& token = {}) const
    {
        return test::httpCall("POST", harness->baseUrl() + path, QJsonDocument(body).toJson(QJsonDocument::Compact), keyHeaders(token));
    }
    // The operator's console session, over plain HTTP: its account granted the role.
    QString operatorToken() const
    {
        const QString email = uniqueEmail("operator");
        EXPECT_EQ(post("/auth/v1/otp", {{"email", email}, {"create_user", true}}).status, 200);
        const auto s = post("/auth/v1/verify", {{"type", "email"}, {"email", email}, {"token", harness->lastCodeFor(email)}});
        const QJsonObject session = QJsonDocument::fromJson(s.body).object();
        EXPECT_TRUE(harness->grantOperator(session.value("user").toObject().value("id").toString()));
        return session.value("access_token").toString();
    }
    static QWidget* banner()
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("inAppNotificationBanner") && w->isVisible())
                return w;
        return nullptr;
    }
    // The banner at rest where it slid to, so that a picture shows it, not its way in.
    static bool bannerSettled()
    {
        QWidget* b = banner();
        if (!b)
            return false;
        for (auto* slide : b->findChildren<QPropertyAnimation*>())
            if (slide->state() == QAbstractAnimation::Running)
                return false;
        return b->geometry().top() >= 0;
    }
    static QString bannerText(const char* name)
    {
        QWidget* b = banner();
        auto* l = b ? b->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return l ? l->text() : QString();
    }
    // The desktop header's bell count, "" when it shows none.
    QString bell() const
    {
        for (auto* badge : root->findChildren<QLabel*>(QStringLiteral("notificationsButtonBadge")))
            if (badge->isVisible())
                return badge->text();
        return {};
    }
    void pictures(const QString& name)
    {
        for (const int width : {1366, 400}) {
            root->resize(width, 768);
            test::settle();
            test::renderPng(*root, QStringLiteral("%1_%2").arg(name).arg(width), width, 768);
        }
        root->resize(1366, 768);
        test::settle();
    }
};

TEST_F(NotificationFlowTest, AnOperatorsPushToAnOpenDashboardShowsItsBannerOpensTheCentreAndIsMarkedRead)
{
    start();
    root->resize(1366, 768);
    ASSERT_NO_FATAL_FAILURE(signUpOwner(uniqueEmail("notified"), uniqueMobile(),
                                        "Madina Traders"));
    ASSERT_TRUE(reach("/dashboard"));
    const QString userId = BackendClient::instance().auth().session()->user.id;
    // What the deferred start task does once the window is up.
    test::run(PushNotificationReceiverService::initialize());
    RealtimeChannel* channel = PushNotificationReceiverService::instance().channel();
    ASSERT_TRUE(channel);
    ASSERT_TRUE(test::waitUntil([channel] { return channel->isJoined(); }));
    EXPECT_EQ(bell(), "");

    // The console's selective push: its row, then "admin_push" with the row's fields.
    const QString token = operatorToken();
    test::RealtimeSocket console(harness->baseUrl());
    ASSERT_EQ(console.join(PushNotificationReceiverService::kChannel, token), "ok");
    const QString title = QStringLiteral("Eid Mubarak from Talvoro");
    const QJsonArray ids{userId};
    const QJsonObject row{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                          {"title", title},
                          {"body", "Shops stay open on Chand Raat; the app works offline as always."},
                          {"target_type", "selective"},
                          {"target_users", ids},
                          {"recipient_count", 1},
                          {"extra_data", QJsonObject{{"target_phones", QJsonArray()}, {"target_user_ids", ids}, {"all_target_identifiers", ids}}}};
    const auto inserted = post("/rest/v1/admin_notifications", row, token);
    ASSERT_EQ(inserted.status, 201) << inserted.body.toStdString();
    console.broadcast(PushNotificationReceiverService::kChannel, "admin_push", row);

    ASSERT_TRUE(test::waitUntil([] { return banner() != nullptr; })) << "no banner slid in";
    EXPECT_EQ(bannerText("bannerJustNow"), "Just now");
    EXPECT_EQ(bannerText("bannerTitle"), title);
    ASSERT_TRUE(test::waitUntil([&] { return bell() == "1"; })) << bell().toStdString();
    SnackBar::dismiss(); // the sign-up's last word is not part of the picture
    ASSERT_TRUE(test::waitUntil(bannerSettled));
    test::settle();
    test::renderPng(*root, "notification_banner_dashboard_en_1366", 1366, 768);

    QWidget* b = banner();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 3, b->height() / 2));
    ASSERT_TRUE(reach("/notifications")) << location().toStdString();
    NotificationCard* card = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        for (auto* c : page()->findChildren<NotificationCard*>())
            if (c->isVisible() && c->notificationId() == row.value("id").toString())
                card = c;
        return card != nullptr;
    })) << "the centre does not list the item";
    EXPECT_TRUE(card->isUnread());
    EXPECT_EQ(bell(), "1");
    pictures("notification_flow_centre_en");

    // In Urdu: the banner of the same sending over the dashboard, and the centre.
    test::chooseLanguage(QStringLiteral("ur"));
    pictures("notification_flow_centre_ur");
    routerProvider().go("/dashboard");
    ASSERT_TRUE(reach("/dashboard"));
    for (const int width : {1366, 400}) {
        root->resize(width, 768);
        test::settle();
        notification_banner::present(title, row.value("body").toString(), [] {});
        ASSERT_TRUE(test::waitUntil([] { return banner() != nullptr; }));
        EXPECT_EQ(bannerText("bannerJustNow"), u"ابھی ابھی"_qs);
        ASSERT_TRUE(test::waitUntil(bannerSettled));
        test::settle();
        test::renderPng(*root, QStringLiteral("notification_banner_dashboard_ur_%1").arg(width), width, 768);
    }
    test::chooseLanguage(QStringLiteral("en"));
    root->resize(400, 768);
    notification_banner::present(title, row.value("body").toString(), [] {});
    ASSERT_TRUE(test::waitUntil(bannerSettled));
    test::settle();
    test::renderPng(*root, "notification_banner_dashboard_en_400", 400, 768);
    root->resize(1366, 768);

    routerProvider().go("/notifications");
    ASSERT_TRUE(reach("/notifications"));
    card = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        for (auto* c : page()->findChildren<NotificationCard*>())
            if (c->isVisible() && c->notificationId() == row.value("id").toString() && c->findChild<QPushButton*>("markReadButton"))
                card = c;
        return card != nullptr;
    }));
    card->findChild<QPushButton*>("markReadButton")->click();
    ASSERT_TRUE(test::waitUntil([&] { return bell().isEmpty(); })) << "the bell still counts " << bell().toStdString();
}

} // namespace
} // namespace tv
