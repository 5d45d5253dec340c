// This device's rights against the real backend: its session row, the heartbeat, and the owner
// switching a linked device off while it runs.
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sync_engine.h"
#include "core/providers/device_permission_notifier.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/config/build_settings.h"
#include "core/services/preferences.h"
#include "features/auth/models/user_profile.h"
#include "core/utils/notice_log.h"
#include "failing_backend.h"
#include "support/backend_app_test.h"
#include "support/fake_plugins.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUuid>

namespace tv {
namespace {

using namespace std::chrono_literals;

// The fixture signs an owner in and keeps the user id, active business and device fingerprint,
// which the SQL of the tests uses to find this install's row. The tests change that row directly
// in the database through harness->sql, and then check what the client's services and permission
// state make of it.
class DevicePermissionTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // The harness comes from the base class and can be null. With no database to sign in
        // against, the rest is left out and the three fields stay empty.
        if (!harness)
            return;
        connectClient();
        signInByCode(uniqueEmail("owner"));
        // session() is dereferenced at once, so the sign-in on the line before must have left a
        // session.
        uid = BackendClient::instance().auth().session()->user.id;
        const UserProfile me{.id = uid, .fullName = "Ali Raza", .mobileNumber = "03001234567"};
        test::fakeSecureStorage().values.insert("user_profile", QString::fromUtf8(QJsonDocument(me.toJson()).toJson()));
        business = test::run(BusinessService::instance().getActiveBusinessId());
        fingerprint = test::run(DeviceSessionService::instance().getDeviceFingerprint());
    }

    // This install as a cashier counter linked to the owner's business.
    void linkAsCashier()
    {
        test::fakeSecureStorage().values.insert("is_sub_device", "true");
        // The stored role and level are written before preloadCachedRole, which has to find them
        // there. The flag goes to secure storage, the role and level to the preferences.
        context().preferences().setValue("cached_device_role", "cashier");
        context().preferences().setValue("cached_device_perm", 5);
        test::run(DeviceSessionService::preloadCachedRole());
        // The row repeats the cached role and level 5, so device and server agree at the start. It
        // is a plain INSERT, and business and fingerprint together are unique, so no row for this
        // pair may exist yet.
        harness->sql(QStringLiteral("INSERT INTO public.device_sessions (business_id, owner_user_id, device_fingerprint, device_name, role, "
                                    "permission_level, is_active) VALUES ('%1', '%2', '%3', 'Counter 2', 'cashier', 5, true)")
                         .arg(business, uid, fingerprint));
    }
    // The argument goes into the statement as raw SQL, so an expression works as well as a column
    // name. The ::text cast binds tighter than || or >: in "role || '|' || is_active" it touches
    // is_active alone, and a comparison needs its own parentheses, as activeNow below has.
    QString rowOf(const QString& column)
    {
        return harness->sql(QStringLiteral("SELECT %1::text FROM public.device_sessions WHERE business_id = '%2' AND device_fingerprint = '%3'")
                                .arg(column, business, fingerprint));
    }

    QString uid, business, fingerprint;
};

TEST_F(DevicePermissionTest, TheOwnersDeviceRegistersItselfAndSendsHeartbeats)
{
    auto& permissions = devicePermissionProvider();
    // The state is filled in the background after the provider is first used. The row is read only
    // once loading has ended and a fingerprint is there.
    ASSERT_TRUE(test::waitUntil([&] { return !permissions.state().isLoading && permissions.state().deviceFingerprint; }));
    EXPECT_EQ(rowOf("role || '|' || permission_level || '|' || is_active"), "owner|4|true");
    EXPECT_EQ(permissions.state().permissionLabel(), "Full Owner");
    // An ASSERT, because the next line calls first(), which needs a list that is not empty.
    ASSERT_EQ(permissions.state().allSessions.size(), 1);
    EXPECT_EQ(permissions.state().allSessions.first().value("device_fingerprint").toString(), fingerprint);
    EXPECT_TRUE(permissions.heartbeatRunning());

    // Registration has just written a fresh time, which would hide a heartbeat that did nothing.
    // With the row set back a day, a time less than a minute old has to come from a later write.
    harness->sql(QStringLiteral("UPDATE public.device_sessions SET last_active_at = now() - interval '1 day' WHERE device_fingerprint = '%1'").arg(fingerprint));
    test::run(DeviceSessionService::instance().sendHeartbeat());
    EXPECT_EQ(harness->sql(QStringLiteral("SELECT (last_active_at > now() - interval '1 minute')::text FROM public.device_sessions "
                                          "WHERE device_fingerprint = '%1'")
                               .arg(fingerprint)),
              "true");
}

TEST_F(DevicePermissionTest, ChangesReachingTheServerCountAsActivity)
{
    auto& permissions = devicePermissionProvider();
    ASSERT_TRUE(test::waitUntil([&] { return !permissions.state().isLoading && permissions.state().deviceFingerprint; }));
    // Both lambdas query the database anew on each call, so waitUntil can poll them.
    const auto activeNow = [&] { return rowOf("(last_active_at > now() - interval '1 minute')") == "true"; };
    const QString customer = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto customerOnServer = [&] { return harness->sql(QStringLiteral("SELECT count(*)::text FROM public.customers WHERE id = '%1'").arg(customer)) == "1"; };
    // Long before the timer's next heartbeat, this counter sells: a customer goes to the server.
    harness->sql(QStringLiteral("UPDATE public.device_sessions SET last_active_at = now() - interval '1 day' WHERE device_fingerprint = '%1'")
                     .arg(fingerprint));
    // Shows that the row really was set back. Otherwise the last check could pass on the time left
    // by the registration.
    ASSERT_FALSE(activeNow());
    // The insert only reaches the local store; pushPendingChanges then sends it to the server.
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal("customers", customer,
                                                                    {{"business_id", business}, {"name", "Khalid"}, {"phone_number", "03001112223"}})));
    test::run(SyncEngine::instance().pushPendingChanges());
    // The customer is waited for before the activity time, so a failure tells a push that never
    // arrived from one that arrived without counting as activity.
    ASSERT_TRUE(test::waitUntil(customerOnServer));
    EXPECT_TRUE(test::waitUntil(activeNow)) << "a change the server took is this device at work";
}

TEST_F(DevicePermissionTest, TheOwnerSwitchingALinkedDeviceOffKicksItOutOnce)
{
    // The link must be in place before the provider is first used, so that the notifier starts as
    // a cashier and not as the owner's own device.
    linkAsCashier();
    int kickouts = 0;
    QString text;
    // Connected before the notifier is used, so that a kick-out raised during its first load would
    // be counted too.
    const auto connection = QObject::connect(&DeviceKickoutEvents::instance(), &DeviceKickoutEvents::kickedOut, [&](const QString& t) {
        ++kickouts;
        text = t;
    });
    auto& permissions = devicePermissionProvider();
    ASSERT_TRUE(test::waitUntil([&] { return permissions.state().deviceFingerprint.has_value(); }));
    EXPECT_TRUE(permissions.state().isCashier());
    EXPECT_TRUE(permissions.state().isActive);
    RealtimeChannel* channel = BackendClient::instance().realtime().channel(DevicePermissionNotifier::kChannel);
    // The updates below reach the device through this channel. One written before the join could
    // go unseen, and the waits for it would run out.
    ASSERT_TRUE(test::waitUntil([&] { return channel->isJoined(); }));

    // A change that leaves the device active reloads and kicks nobody out.
    harness->sql(QStringLiteral("UPDATE public.device_sessions SET device_name = 'Front counter' WHERE device_fingerprint = '%1'").arg(fingerprint));
    // The new name in the list proves that the reload has happened, so the zero below is judged
    // after the change was handled and not before it. The isEmpty test guards first() while the
    // list is being refilled.
    ASSERT_TRUE(test::waitUntil([&] {
        return !permissions.state().allSessions.isEmpty()
            && permissions.state().allSessions.first().value("device_name").toString() == "Front counter";
    }));
    EXPECT_EQ(kickouts, 0);

    harness->sql(QStringLiteral("UPDATE public.device_sessions SET is_active = false WHERE device_fingerprint = '%1'").arg(fingerprint));
    // Waits for at least one kick-out. That there is exactly one is checked at the end, after a
    // further change has had its chance to raise another.
    ASSERT_TRUE(test::waitUntil([&] { return kickouts > 0; }));
    EXPECT_EQ(text, "Your device has been logged out by the owner.");
    EXPECT_FALSE(permissions.state().isActive);

    // Already inactive: a further change is no second kick-out.
    harness->sql(QStringLiteral("UPDATE public.device_sessions SET device_name = 'Old counter' WHERE device_fingerprint = '%1'").arg(fingerprint));
    ASSERT_TRUE(test::waitUntil([&] {
        return !permissions.state().allSessions.isEmpty()
            && permissions.state().allSessions.first().value("device_name").toString() == "Old counter";
    }));
    // Gives work still queued time to run, so that a late second kick-out would show in the count.
    test::settle();
    EXPECT_EQ(kickouts, 1);
    // The lambda writes to locals of this test, while the object sending the signal is a shared
    // instance that outlives them.
    QObject::disconnect(connection);
}

TEST_F(DevicePermissionTest, ASessionLoadResumedUnderAnotherCurrentContextStaysWithItsOwnDevice)
{
    AppContext& a = context();
    // This device may already have a row for the business. In that case the conflict clause
    // changes only the name, and the row keeps its other values.
    harness->sql(QStringLiteral("INSERT INTO public.device_sessions (business_id, owner_user_id, device_fingerprint, device_name, role, "
                                "permission_level, is_active) VALUES ('%1', '%2', '%3', 'Till of A', 'owner', 4, true) "
                                "ON CONFLICT (business_id, device_fingerprint) DO UPDATE SET device_name = EXCLUDED.device_name")
                     .arg(business, uid, fingerprint));
    // With the cached label gone, "Till of A" can only appear in the preferences if this load
    // writes it.
    a.preferences().remove("cached_device_label");
    // Counter B gets a folder of its own, so its preferences are separate from counter A's.
    auto counterB = std::make_unique<AppContext>(home() + "/counter-b");

    a.makeCurrent();
    // The load is started here and run to its end by test::run below, so the switch to the other
    // context falls in the middle of it.
    auto load = a.service<DeviceSessionService>().loadCurrentSession();
    // While counter A's read of its session row waits for the backend, counter B becomes the
    // current one.
    counterB->makeCurrent();
    test::run(std::move(load));

    EXPECT_EQ(a.service<DeviceSessionService>().session().value("device_name").toString(), "Till of A");
    EXPECT_EQ(a.preferences().getString("cached_device_label").value_or(QString()), "Till of A");
    EXPECT_EQ(a.preferences().getString("cached_device_role").value_or(QString()), "owner");
    // Asks whether the key exists at all, not what it holds, so even an empty value written to the
    // wrong context would fail.
    EXPECT_FALSE(counterB->preferences().contains("cached_device_label")) << "counter B's preferences are not counter A's";
    EXPECT_FALSE(counterB->preferences().contains("cached_device_role"));
    EXPECT_TRUE(counterB->service<DeviceSessionService>().session().isEmpty());
    counterB.reset();
}

// A linked device whose row of this business is gone is still active only through a row of the
// same owner: another account's row with this fingerprint keeps nothing alive.
TEST_F(DevicePermissionTest, AFollowerIsKeptActiveOnlyByItsOwnersRows)
{
    linkAsCashier();
    // Business and fingerprint still match and is_active is still true; only the owner is now a
    // random id. A lookup that left the owner out would therefore find the device active.
    harness->sql(QStringLiteral("UPDATE public.device_sessions SET owner_user_id = '%1' WHERE device_fingerprint = '%2'")
                     .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), fingerprint));
    auto& devices = DeviceSessionService::instance();
    test::run(devices.loadCurrentSession());
    EXPECT_FALSE(devices.isActive()) << "another owner's row is not this follower's";
    EXPECT_TRUE(devices.isConfirmedRevoked());

    // Giving the row back to the owner makes the next load report the device active, so an earlier
    // refusal does not stick.
    harness->sql(QStringLiteral("UPDATE public.device_sessions SET owner_user_id = '%1' WHERE device_fingerprint = '%2'").arg(uid, fingerprint));
    test::run(devices.loadCurrentSession());
    EXPECT_TRUE(devices.isActive());
}

// A deactivation the backend did not take leaves this device knowing its session.
TEST_F(DevicePermissionTest, AFailedDeactivationKeepsTheSession)
{
    auto& devices = DeviceSessionService::instance();
    test::run(devices.registerCurrentDevice());
    // Copied before the failing call, to compare with what the service holds afterwards.
    const QString sessionId = devices.currentSessionId();
    ASSERT_FALSE(sessionId.isEmpty());

    notice_log::clear();
    test::FailingBackend failing(test::FailingBackend::Failure::serverError);
    // The client is pointed at the failing backend only after the registration, which needs the
    // real one. The sign-in has to survive the switch, or the deactivation could fail for a
    // different reason than the server error under test.
    test::run(BackendClient::instance().initialize(BuildSettings{failing.url(), test::BackendHarness::publishableKey()}));
    ASSERT_TRUE(BackendClient::instance().auth().isSignedIn());
    test::run(devices.deactivateCurrentDevice());
    EXPECT_FALSE(notice_log::withPrefix("Error deactivating device session: ").isEmpty());
    EXPECT_EQ(devices.currentSessionId(), sessionId) << "the cache is kept";
    // rowOf reads through the harness and not through the client, so it still sees the real
    // database here.
    EXPECT_EQ(rowOf("is_active"), "true");

    // Points the client back at the real backend. The same call now succeeds, which shows that the
    // kept session was still good for a second try.
    connectClient();
    test::run(devices.deactivateCurrentDevice());
    EXPECT_EQ(rowOf("is_active"), "false");
    EXPECT_TRUE(devices.currentSessionId().isEmpty()) << "a deactivation that happened clears it";
}

// The owner number under the pairing QR and the reset PIN: the kept profile, the preferences an
// earlier sign-in wrote, and last the owner's profile row on the backend.
TEST_F(DevicePermissionTest, TheOwnerMobileComesFromEveryPlaceItIsKept)
{
    // This number appears in no other source, so getting it back proves that the backend row was
    // read.
    harness->sql(QStringLiteral("INSERT INTO public.profiles (id, full_name, mobile_number) VALUES ('%1', 'Ali Raza', '03007654321')").arg(uid));
    // An empty QString in a case means that the key is not stored at all.
    struct Case {
        const char* where;
        QString keptProfile;
        QString userPhone;
        QString preferenceProfile;
        const char* expected;
    };
    const QString camel = QStringLiteral(R"({"id":"x","mobileNumber":"03001234567"})");
    const QString snake = QStringLiteral(R"({"id":"x","mobile_number":"03001112223"})");
    // A profile that exists but has an empty number must be passed over and not returned as the
    // answer.
    const QString without = QStringLiteral(R"({"id":"x","mobileNumber":""})");
    // Lower sources hold different numbers, so the result shows the order too. In the third case
    // the kept profile is blank, user_phone has 03009998887 and the preference profile
    // 03001234567; user_phone wins.
    const Case cases[] = {
        {"the kept profile", camel, "03009998887", snake, "03001234567"},
        {"the kept profile, snake case", snake, "03009998887", camel, "03001112223"},
        {"the preference user_phone", without, "03009998887", camel, "03009998887"},
        {"the preference user_profile", QString(), QString(), snake, "03001112223"},
        {"the owner's profile row", without, QString(), QString(), "03007654321"},
    };
    auto& devices = DeviceSessionService::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // The stores outlive each round, so all three places are emptied first. A user_phone left
        // over from the third case would answer the fourth with 03009998887 instead of
        // 03001112223.
        test::fakeSecureStorage().values.remove("user_profile");
        if (!c.keptProfile.isEmpty())
            test::fakeSecureStorage().values.insert("user_profile", c.keptProfile);
        context().preferences().remove("user_phone");
        context().preferences().remove("user_profile");
        if (!c.userPhone.isEmpty())
            context().preferences().setValue("user_phone", c.userPhone);
        if (!c.preferenceProfile.isEmpty())
            context().preferences().setValue("user_profile", c.preferenceProfile);
        EXPECT_EQ(test::run(devices.getOwnerMobileNumber()), c.expected);
    }
}

// Rows without a fingerprint (a backend that leaves it empty) are each listed: only rows of one
// fingerprint are folded into the newest.
TEST_F(DevicePermissionTest, TheDeviceListUsesTheOneSessionFilter)
{
    auto& devices = DeviceSessionService::instance();
    test::run(devices.registerCurrentDevice());
    // The column normally refuses NULL, so the constraint is lifted for the rows below.
    harness->sql("ALTER TABLE public.device_sessions ALTER COLUMN device_fingerprint DROP NOT NULL");
    harness->sql(QStringLiteral("INSERT INTO public.device_sessions (business_id, owner_user_id, device_fingerprint, device_name, role, "
                                "permission_level, is_active, last_active_at) VALUES "
                                "('%1', '%2', NULL, 'Till A', 'staff', 2, true, now() - interval '1 hour'), "
                                "('%1', '%2', NULL, 'Till B', 'staff', 2, true, now() - interval '2 hours'), "
                                "('%1', '%2', 'PIN:4821', 'Pending', 'staff', 2, false, now() - interval '3 hours')")
                     .arg(business, uid));
    const QList<QVariantMap> listed = test::run(devices.loadAllSessions());
    // The NULL rows must go first, because SET NOT NULL fails while one remains. Both statements
    // run before the checks, so a failed ASSERT does not leave the table altered.
    harness->sql("DELETE FROM public.device_sessions WHERE device_fingerprint IS NULL OR device_fingerprint LIKE 'PIN:%'");
    harness->sql("ALTER TABLE public.device_sessions ALTER COLUMN device_fingerprint SET NOT NULL");
    QStringList names;
    for (const QVariantMap& row : listed)
        names << row.value("device_name").toString();
    // Three means this device and the two tills. Folding the NULL rows together would give two,
    // and listing the pending PIN row would give four.
    ASSERT_EQ(names.size(), 3) << names.join(", ").toStdString();
    // The first entry is this device, just registered and so the most recent; its name depends on
    // the machine. The tills follow newest first, one hour old before two.
    EXPECT_EQ(names.mid(1), (QStringList{"Till A", "Till B"}));
}

} // namespace
} // namespace tv
