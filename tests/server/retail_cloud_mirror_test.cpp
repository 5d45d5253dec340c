// The cloud mirror between two counters of one owner, through the real backend.
#include "core/services/retail_cloud_mirror.h"

#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/services/preferences.h"
#include "server_fixture.h"
#include "support/backend_app_test.h"
#include "support/test_app.h"

namespace tv {
namespace {

using test::BackendHarness;

class RetailCloudMirrorServerTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        email = uniqueEmail("hamid");
    }

    // Connects the current context to the backend and signs it in with a mailed code.
    void signInCurrent()
    {
        test::run(BackendClient::instance().initialize(BuildSettings{harness->baseUrl(), BackendHarness::publishableKey()}));
        signInByCode(email);
    }

    // Subscribes the current context's mirror to the business and waits until its channel is joined.
    void joinBusiness(const QString& business)
    {
        test::run(RetailCloudMirror::instance().subscribeBusiness(business));
        RealtimeChannel* channel = BackendClient::instance().realtime().channel(RetailCloudMirror::channelName(business));
        ASSERT_TRUE(test::waitUntil([channel] { return channel->isJoined(); }));
    }

    QString email;
};

TEST_F(RetailCloudMirrorServerTest, ASaveOnOneCounterReachesTheOther)
{
    AppContext& first = context();
    signInCurrent();
    const QString uid = BackendClient::instance().auth().session()->user.id;
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Hamid General Store"}}, false).execute()).ok());
    joinBusiness(business);

    auto second = std::make_unique<AppContext>(home() + "/second");
    signInCurrent();
    joinBusiness(business);
    RetailCloudMirror& secondMirror = RetailCloudMirror::instance();
    QStringList heard;
    QObject::connect(&secondMirror, &RetailCloudMirror::changes, [&heard](const QString& d) { heard << d; });

    first.makeCurrent();
    const QJsonObject settings{{"receipt_footer", "Shukriya, phir aayiye"}, {"tax_rate", 17}};
    test::run(RetailCloudMirror::instance().saveDomain(business, "pos_settings", settings));
    const QString uploaded = *first.preferences().getString(RetailCloudMirror::prefsKey(business, "pos_settings"));
    EXPECT_FALSE(RetailCloudMirror::instance().hasUnsent(business, "pos_settings"));

    ASSERT_TRUE(test::waitUntil([&heard] { return heard.contains("pos_settings"); }));
    second->makeCurrent();
    EXPECT_EQ(test::run(secondMirror.loadDomain(business, "pos_settings")), settings);
    // The same document, byte for byte, is what the second counter keeps.
    EXPECT_EQ(second->preferences().getString(RetailCloudMirror::prefsKey(business, "pos_settings")), uploaded);

    second.reset();
    first.makeCurrent();
}

} // namespace
} // namespace tv
