// The configuration store on the real backend: a shop owner's session cannot save the console's
// settings, and what it tried is taken back; an operator's banner edit reaches a shop counter
// through the configuration row's change and shows in its state, as its home reads it.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/providers/provider_scope.h"
#include "features/admin/state/admin_notifier.h"
#include "support/backend_app_test.h"

#include <QtCore/QUuid>

namespace tv::test {
namespace {

// Both tests work through AdminNotifier, started in an AppContext and waited for until it has
// loaded, and check its state as well as the stored row. SetUp remembers the global row before a
// test touches it and TearDown writes it back before the base fixture is torn down. Helpers that
// use BackendClient::instance() follow the context that is current, so in the two-context test the
// order of makeCurrent, connectClient and signInByCode matters.
class OperatorConfigStoreTest : public BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // The global row is shared by every test of this backend: it is put back as it was.
        keptGlobal = harness->sql("SELECT coalesce(maintenance_mode::text, 'null') || '|' || coalesce(broadcast_message, '') "
                                  "FROM public.admin_config WHERE id = 'global'");
    }
    void TearDown() override
    {
        // A stored row gives at least "null|", since both columns are coalesced, so empty text
        // means there was no row and the one a test made is deleted.
        if (keptGlobal.isEmpty()) {
            harness->sql("DELETE FROM public.admin_config WHERE id = 'global'");
        } else {
            // "false|Closed" splits into "false" and "Closed". The first part goes into the
            // statement without quotes, so the text null becomes SQL NULL again.
            const QStringList parts = keptGlobal.split(QLatin1Char('|'));
            QString message = parts.value(1);
            // The message stands inside a quoted SQL literal, so each quote in it is doubled:
            // Don't becomes Don''t.
            message.replace(QLatin1Char('\''), QStringLiteral("''"));
            harness->sql(QStringLiteral("UPDATE public.admin_config SET maintenance_mode = %1, broadcast_message = '%2' WHERE id = 'global'")
                             .arg(parts.value(0), message));
        }
        BackendAppTest::TearDown();
    }
    QString signedInUserId() const
    {
        const auto& session = BackendClient::instance().auth().session();
        return session ? session->user.id : QString();
    }
    static AdminNotifier& startedIn(AppContext& context)
    {
        AdminNotifier& admin = adminProvider(context.scope());
        // State read before loading ends would be defaults, not the stored settings. EXPECT is
        // used because ASSERT cannot return from a function that gives back a value.
        EXPECT_TRUE(waitUntil([&] { return !admin.state().isLoading; }, std::chrono::seconds(20)));
        return admin;
    }
    // The cast to text gives "true" or "false", where a bare boolean would read "t" or "f".
    QString globalMaintenance() const { return harness->sql("SELECT maintenance_mode::text FROM public.admin_config WHERE id = 'global'"); }

    QString keptGlobal;
};

TEST_F(OperatorConfigStoreTest, AShopOwnersSaveIsRefusedAndTheFlagStaysAsItWas)
{
    connectClient();
    signInByCode(uniqueEmail("shop"));
    AdminNotifier& admin = startedIn(context());
    // The row is shared, so the test compares with the value found here and not with a fixed one.
    const bool before = admin.state().maintenanceMode;
    const QString storedBefore = globalMaintenance();

    const AdminSaveResult toggled = run(admin.toggleMaintenanceMode());
    EXPECT_FALSE(toggled.ok);
    EXPECT_FALSE(toggled.error.isEmpty()) << "a refusal says why";
    EXPECT_EQ(admin.state().maintenanceMode, before) << "the refused change is shown";
    EXPECT_FALSE(admin.state().isSavingConfig);
    EXPECT_EQ(globalMaintenance(), storedBefore);
    const AdminSaveResult broadcast = run(admin.setBroadcastMessage("Closed today"));
    EXPECT_FALSE(broadcast.ok);
    EXPECT_NE(admin.state().broadcastMessage, "Closed today");

    // The same account, once the server's administrator made it an operator, saves.
    ASSERT_TRUE(harness->grantOperator(signedInUserId()));
    // There is no new sign-in between the grant and this save, so the role has to take effect for
    // a session that is already open.
    const AdminSaveResult granted = run(admin.toggleMaintenanceMode());
    EXPECT_TRUE(granted.ok) << granted.error.toStdString();
    EXPECT_EQ(admin.state().maintenanceMode, !before);
    EXPECT_EQ(globalMaintenance(), !before ? "true" : "false");
    EXPECT_TRUE(harness->revokeOperator(signedInUserId()));
}

TEST_F(OperatorConfigStoreTest, AnOperatorsBannerEditReachesAShopCounterLive)
{
    AppContext& console = context();
    // The counter gets its own directory under the test's home. The connection and sign-in that
    // follow belong to it, until console.makeCurrent() below.
    auto counter = std::make_unique<AppContext>(home() + "/shop-counter");
    connectClient();
    signInByCode(uniqueEmail("shop"));
    AdminNotifier& shop = startedIn(*counter);
    RealtimeChannel* watch = counter->service<BackendClient>().realtime().channel(AdminNotifier::kConfigChannel);
    // The edit must come after the join, because the counter learns of it from the row change
    // alone and could miss one made earlier.
    ASSERT_TRUE(waitUntil([&] { return watch->isJoined(); }, std::chrono::seconds(20))) << "the shop counter never joined the change watch";

    console.makeCurrent();
    connectClient();
    signInByCode(uniqueEmail("operator"));
    ASSERT_TRUE(harness->grantOperator(signedInUserId()));
    AdminNotifier& admin = startedIn(console);
    // Eight hex digits of a fresh UUID, as in "B_1a2b3c4d", keep this banner apart from others
    // already in the shared configuration.
    const QString id = QStringLiteral("B_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    AdminDashboardBanner banner;
    banner.id = id;
    banner.title = QStringLiteral("Eid Mubarak");
    banner.active = true;
    banner.bannerType = QStringLiteral("text");
    admin.addBanner(banner);
    // addBanner hands back nothing to wait on here, so the end of the save is read from
    // isSavingConfig and its outcome from configSaveError.
    ASSERT_TRUE(waitUntil([&] { return !admin.state().isSavingConfig; }, std::chrono::seconds(20)));
    ASSERT_TRUE(admin.state().configSaveError.isEmpty()) << admin.state().configSaveError.toStdString();

    // Reads the shop's state anew at each call. The id alone is not enough: the title and the
    // active flag must have arrived too.
    const auto shows = [&] {
        for (const AdminDashboardBanner& b : shop.state().banners)
            if (b.id == id)
                return b.title == QLatin1String("Eid Mubarak") && b.active;
        return false;
    };
    EXPECT_TRUE(waitUntil(shows, std::chrono::seconds(20))) << "the shop counter's home never got the banner";

    // The operator takes it away again; the shop counter follows.
    admin.deleteBanner(id);
    ASSERT_TRUE(waitUntil([&] { return !admin.state().isSavingConfig; }, std::chrono::seconds(20)));
    EXPECT_TRUE(waitUntil([&] { return !shows(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(harness->revokeOperator(signedInUserId()));
    // shop, watch and shows all reach into this context, so nothing may use them after the reset.
    counter.reset();
}

} // namespace
} // namespace tv::test
