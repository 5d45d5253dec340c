// The tax profile reaches the server through its business: a save pushed at once, ahead of the
// new business still waiting on this PC, is refused only until the business has gone up.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "features/tax_authority/models/fbr_settings_model.h"
#include "support/backend_app_test.h"
#include "support/fake_plugins.h"
#include "support/queue_drain.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

class FbrSettingsPushOrderTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        connectClient();
        signInByCode(uniqueEmail("fbrorder"));
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        BackendAppTest::TearDown();
    }
};

TEST_F(FbrSettingsPushOrderTest, AProfilePushedAheadOfItsNewBusinessGoesOnceTheBusinessHas)
{
    auto& repo = OfflineRepository::instance();
    const QString uid = BackendClient::instance().auth().session()->user.id;
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::run(repo.insertLocal("businesses", business, {{"owner_id", uid}, {"name", "Madina General Store"}})));
    FbrSettingsModel profile = FbrSettingsModel::defaultForBusiness(business);
    profile.ntn = "7249182-4";
    ASSERT_TRUE(test::run(repo.upsertLocal("fbr_settings", profile.id, profile.toJson().toVariantMap())));

    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    const SyncEngine::Outcome ahead = test::run(SyncEngine::instance().pushNow("fbr_settings", profile.id));
    EXPECT_FALSE(ahead.ok) << "the server does not know the business yet";
    EXPECT_TRUE(SyncQueue::instance().hasChanges("fbr_settings", profile.id)) << "the profile was given up";

    ASSERT_TRUE(test::drainQueue()) << test::waitingChanges();
    EXPECT_EQ(harness->sql("SELECT ntn FROM public.fbr_settings WHERE business_id = '" + business + "'"), "7249182-4");
}

} // namespace
} // namespace tv
