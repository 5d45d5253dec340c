// The operator's configuration read from the real backend: the newest configuration row, with
// the small global row having the last word on the maintenance flag and the broadcast text.
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "features/admin/state/admin_notifier.h"
#include "support/backend_app_test.h"

namespace tv {
namespace {

class OperatorConfigFlowTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        harness->sql("DELETE FROM public.admin_notifications WHERE target_type = 'system_config'");
        harness->sql("DELETE FROM public.admin_config WHERE id = 'global'");
        connectClient();
        signInByCode(uniqueEmail("operator"));
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    }
    void TearDown() override
    {
        if (harness) {
            harness->sql("DELETE FROM public.admin_notifications WHERE target_type = 'system_config'");
            harness->sql("DELETE FROM public.admin_config WHERE id = 'global'");
        }
        BackendAppTest::TearDown();
    }
    void publish(const QString& createdAt, const QString& document)
    {
        harness->sql(QStringLiteral("INSERT INTO public.admin_notifications (title, body, target_type, extra_data, sent_by, created_at) "
                                    "VALUES ('TALVORO_GLOBAL_CONFIG', '', 'system_config', '%1'::jsonb, 'Super Admin', '%2')")
                         .arg(document, createdAt));
    }
};

TEST_F(OperatorConfigFlowTest, TheNewestRowIsShownAndTheGlobalRowHasTheLastWord)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    publish("2026-12-01T08:00:00Z", R"({"banners":[{"id":"old","active":true}]})");
    publish("2026-12-02T08:00:00Z", R"({"maintenance_mode":false,"broadcast_message":"Hello",
        "banners":[{"id":"eid","title":"Eid Sale","active":true,"desktopImageUrl":"https://example.invalid/eid.png"}],
        "announcements":[{"id":"n1","title":"New POS","active":true,"targetPlatform":"desktop"}]})");
    AdminNotifier& admin = adminProvider();
    test::run(admin.loadPublicConfig());
    // A new store starts its own first load, and a load asked for while one runs is dropped: the
    // row arrives with whichever of the two ran.
    ASSERT_TRUE(test::waitUntil([&] { return admin.state().banners.size() == 1 && !admin.state().isLoading; }));
    EXPECT_EQ(admin.state().banners[0].id, "eid");
    ASSERT_EQ(admin.state().announcements.size(), 1);
    EXPECT_EQ(admin.state().announcements[0].targetPlatform, "desktop");
    EXPECT_FALSE(admin.state().maintenanceMode);
    EXPECT_EQ(admin.state().broadcastMessage, "Hello");

    harness->sql("INSERT INTO public.admin_config (id, maintenance_mode, broadcast_message) VALUES ('global', true, 'Back at 5')");
    test::run(admin.loadPublicConfig());
    EXPECT_TRUE(admin.state().maintenanceMode);
    EXPECT_EQ(admin.state().broadcastMessage, "Back at 5");
    EXPECT_EQ(admin.state().banners.size(), 1) << "the banners stay";
}

TEST_F(OperatorConfigFlowTest, AnUnchangedVersionIsNotReadAgainAndAFailedReadKeepsTheState)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    publish("2026-12-02T08:00:00Z", R"({"banners":[{"id":"eid","active":true}]})");
    AdminNotifier& admin = adminProvider();
    test::run(admin.refreshAll());
    ASSERT_TRUE(test::waitUntil([&] { return admin.state().banners.size() == 1 && !admin.state().isLoading; }));

    // The same version with other content: an unforced refresh trusts the version and reads nothing.
    harness->sql(R"(UPDATE public.admin_notifications SET extra_data = '{"banners":[]}'::jsonb WHERE target_type = 'system_config')");
    test::run(admin.refreshAll());
    EXPECT_EQ(admin.state().banners.size(), 1);

    // The backend away: the state keeps what it had.
    harness->stopServer();
    test::run(admin.loadPublicConfig());
    EXPECT_EQ(admin.state().banners.size(), 1);
    ASSERT_TRUE(harness->startServer());
}

} // namespace
} // namespace tv
