// Two and three PCs of real shops against the real backend: the owner's PC issues a pairing PIN,
// a counter pairs with it and works with its own credential within its level, the owner pauses
// and removes it, and a stranger's PC cannot guess its way in.
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/providers/device_permission_notifier.h"
#include "core/security/quarn_defense_controller.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "core/services/preferences.h"
#include "features/auth/models/user_profile.h"
#include "support/backend_app_test.h"
#include "support/fake_plugins.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QUuid>

namespace tv {
namespace {

class DevicePairingFlowTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        connectClient();
        signInByCode(uniqueEmail("owner"));
        uid = BackendClient::instance().auth().session()->user.id;
        mobile = "0300" + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999));
        const UserProfile me{.id = uid, .fullName = "Ali Raza", .mobileNumber = mobile};
        test::fakeSecureStorage().values.insert("user_profile", QString::fromUtf8(QJsonDocument(me.toJson()).toJson()));
        harness->sql(QStringLiteral("INSERT INTO public.profiles (id, full_name, mobile_number, pin) VALUES ('%1', 'Ali Raza', '%2', 'verifier')")
                         .arg(uid, mobile));
        business = test::run(BusinessService::instance().getActiveBusinessId());
        test::run(BusinessService::instance().ensureBusinessExists(business, uid));
        test::run(DeviceSessionService::instance().registerCurrentDevice());
    }
    void TearDown() override
    {
        context().makeCurrent();
        counters.clear();
        BackendAppTest::TearDown();
    }

    // Another PC of its own (its own database, preferences and fingerprint) on the same server.
    AppContext& newPc(const QString& name)
    {
        counters.push_back(std::make_unique<AppContext>(home() + "/" + name));
        AppContext& pc = *counters.back();
        pc.makeCurrent();
        connectClient();
        // The fake keyring is one for the whole process; each PC keeps a fingerprint of its own.
        test::fakeSecureStorage().values.remove(DeviceSessionService::kFingerprintKey);
        pc.preferences().setValue(DeviceSessionService::kFingerprintKey, QUuid::createUuid().toString(QUuid::WithoutBraces));
        test::run(pc.service<DeviceSessionService>().getDeviceFingerprint());
        return pc;
    }
    std::optional<QString> issuePin(const QString& role, int level)
    {
        context().makeCurrent();
        return test::run(devicePermissionProvider().generate4DigitDevicePin("Counter 2", level, role));
    }
    QVariantMap pair(AppContext& pc, const QString& number, const QString& pin)
    {
        pc.makeCurrent();
        return test::run(pc.service<DeviceSessionService>().connectSubDeviceWith4DigitPin(number, pin));
    }
    // A customer written with the PC's own credential; the backend's status (0 when none came).
    int addCustomer(AppContext& pc, const QString& businessId)
    {
        pc.makeCurrent();
        const QJsonObject row{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", businessId}, {"name", "Khalid"},
                              {"phone_number", "03001112223"}};
        const auto written = test::run(pc.service<BackendClient>().from("customers").insert(row).execute());
        return written.ok() ? 201 : written.error->httpStatus;
    }
    int customersSeen(AppContext& pc, const QString& businessId)
    {
        pc.makeCurrent();
        const auto read = test::run(pc.service<BackendClient>().from("customers").select().eq("business_id", businessId).execute());
        return read.ok() ? int(read.value->size()) : -read.error->httpStatus;
    }

    QString uid, mobile, business;
    std::vector<std::unique_ptr<AppContext>> counters;
};

TEST_F(DevicePairingFlowTest, APairedCounterWorksWithItsOwnCredentialWithinItsLevel)
{
    const auto pin = issuePin("staff", 2);
    ASSERT_TRUE(pin.has_value());
    AppContext& counter = newPc("counter");
    const QVariantMap paired = pair(counter, "+92 " + mobile.mid(1), *pin);
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
    EXPECT_EQ(paired.value("role").toString(), "staff");
    EXPECT_FALSE(paired.value("profile").toMap().contains("pin")) << "the owner's PIN verifier stays with the owner";

    auto& devices = counter.service<DeviceSessionService>();
    EXPECT_TRUE(devices.isLinkedDevice());
    EXPECT_FALSE(devices.isOwner());
    EXPECT_TRUE(devices.canAdd());
    EXPECT_FALSE(devices.canEdit());
    const auto& session = counter.service<BackendClient>().auth().session();
    ASSERT_TRUE(session.has_value());
    EXPECT_NE(session->user.id, QString()) << "the counter acts as the owner's follower";
    EXPECT_FALSE(counter.service<BackendClient>().auth().accessClaims().value("device_session_id").toString().isEmpty());
    EXPECT_TRUE(test::fakeSecureStorage().values.value(BackendAuth::kStoreKey).contains("refresh_token")) << "kept in the secure store";

    EXPECT_EQ(addCustomer(counter, business), 201);
    EXPECT_EQ(customersSeen(counter, business), 1);
    // The owner's other shop stays out of its reach.
    context().makeCurrent();
    const QString second = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(BusinessService::instance().ensureBusinessExists(second, uid));
    EXPECT_NE(addCustomer(counter, second), 201);
    EXPECT_EQ(customersSeen(counter, second), 0);

    EXPECT_FALSE(pair(newPc("third"), mobile, *pin).value("success").toBool()) << "a PIN pairs one device";
}

TEST_F(DevicePairingFlowTest, AViewOnlyCounterCannotWrite)
{
    const auto pin = issuePin("viewer", 1);
    ASSERT_TRUE(pin.has_value());
    AppContext& counter = newPc("viewer");
    ASSERT_TRUE(pair(counter, mobile, *pin).value("success").toBool());
    EXPECT_FALSE(counter.service<DeviceSessionService>().canAdd());
    EXPECT_NE(addCustomer(counter, business), 201) << "the server refuses it as well";
}

TEST_F(DevicePairingFlowTest, PausingStopsWritesAndRevokingSignsTheCounterOut)
{
    const auto pin = issuePin("cashier", 5);
    ASSERT_TRUE(pin.has_value());
    AppContext& counter = newPc("till");
    const QVariantMap paired = pair(counter, mobile, *pin);
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
    EXPECT_EQ(paired.value("permission_level").toInt(), 5);
    EXPECT_TRUE(counter.service<DeviceSessionService>().isCashier());
    EXPECT_EQ(addCustomer(counter, business), 201);
    const QString sessionId = counter.service<DeviceSessionService>().currentSessionId();
    ASSERT_FALSE(sessionId.isEmpty());

    context().makeCurrent();
    auto& owner = devicePermissionProvider();
    harness->sql("UPDATE public.device_sessions SET is_active = false WHERE id = '" + sessionId + "'");
    EXPECT_NE(addCustomer(counter, business), 201) << "a paused cashier cannot write";
    counter.makeCurrent();
    test::run(counter.service<DeviceSessionService>().loadCurrentSession());
    EXPECT_FALSE(counter.service<DeviceSessionService>().canAdd());
    EXPECT_TRUE(counter.service<DeviceSessionService>().isConfirmedRevoked());

    context().makeCurrent();
    EXPECT_TRUE(test::run(owner.revokeDevice(sessionId)));
    EXPECT_NE(customersSeen(counter, business), 0) << "the next request is refused";
    counter.makeCurrent();
    test::run(counter.service<DeviceSessionService>().loadCurrentSession());
    EXPECT_TRUE(counter.service<DeviceSessionService>().isConfirmedRevoked());
    EXPECT_FALSE(counter.service<DeviceSessionService>().canAdd());
    EXPECT_FALSE(pair(newPc("again"), mobile, *pin).value("success").toBool()) << "its PIN is dead";
}

TEST_F(DevicePairingFlowTest, ARunningCounterIsKickedOutWhenTheOwnerRemovesIt)
{
    const auto pin = issuePin("staff", 3);
    ASSERT_TRUE(pin.has_value());
    AppContext& counter = newPc("running");
    ASSERT_TRUE(pair(counter, mobile, *pin).value("success").toBool());
    const QString sessionId = counter.service<DeviceSessionService>().currentSessionId();
    counter.makeCurrent();
    auto& permissions = devicePermissionProvider();
    ASSERT_TRUE(test::waitUntil([&] { return permissions.state().deviceFingerprint.has_value() && !permissions.state().isLoading; }));
    EXPECT_TRUE(permissions.state().isActive);
    EXPECT_FALSE(permissions.state().isOwner);
    int kickouts = 0;
    const auto connection = QObject::connect(&DeviceKickoutEvents::instance(), &DeviceKickoutEvents::kickedOut, [&] { ++kickouts; });

    context().makeCurrent();
    ASSERT_TRUE(test::run(devicePermissionProvider().revokeDevice(sessionId)));
    counter.makeCurrent();
    // Whichever comes first: the row's removal announced, or the next request refused.
    test::run(counter.service<DeviceSessionService>().sendHeartbeat());
    ASSERT_TRUE(test::waitUntil([&] { return kickouts > 0; }, std::chrono::seconds(20))) << "generous: the machine may be busy";
    EXPECT_FALSE(permissions.state().isActive);
    QObject::disconnect(connection);
}

TEST_F(DevicePairingFlowTest, AStrangersPcCannotPairWithGuessedPins)
{
    const auto pin = issuePin("manager", 4);
    ASSERT_TRUE(pin.has_value());
    AppContext& stranger = newPc("stranger");
    signInByCode(uniqueEmail("stranger"));
    QVariantMap last;
    for (int guess = 1000, tries = 0; tries < 5; ++guess) {
        if (QString::number(guess) == *pin)
            continue;
        // Only the server's count is under test here, not this PC's own cooldown.
        test::run(stranger.service<QuarnDefenseController>().clearRateLimitsForNewAuth());
        last = pair(stranger, mobile, QString::number(guess));
        EXPECT_FALSE(last.value("success").toBool());
        ++tries;
    }
    EXPECT_TRUE(last.value("locked").toBool());
    // This PC's own count is forgotten; the server's is not.
    test::run(stranger.service<QuarnDefenseController>().clearRateLimitsForNewAuth());
    const QVariantMap right = pair(stranger, mobile, *pin);
    EXPECT_FALSE(right.value("success").toBool());
    EXPECT_TRUE(right.value("locked").toBool());
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.device_sessions WHERE business_id = '" + business + "'"), "1") << "only the owner's PC";
}

TEST_F(DevicePairingFlowTest, TheOwnerAdministersLinkedDevices)
{
    const auto pin = issuePin("staff", 2);
    ASSERT_TRUE(pin.has_value());
    AppContext& counter = newPc("admin");
    ASSERT_TRUE(pair(counter, mobile, *pin).value("success").toBool());
    const QString sessionId = counter.service<DeviceSessionService>().currentSessionId();

    context().makeCurrent();
    auto& owner = devicePermissionProvider();
    EXPECT_TRUE(test::run(owner.updateDeviceRole(sessionId, "cashier", 5)));
    EXPECT_EQ(harness->sql("SELECT role || ':' || permission_level FROM public.device_sessions WHERE id = '" + sessionId + "'"), "cashier:2");
    EXPECT_TRUE(test::run(owner.setDeviceAutoSync(sessionId, false)));
    EXPECT_EQ(harness->sql("SELECT auto_sync::text FROM public.device_sessions WHERE id = '" + sessionId + "'"), "false");
    EXPECT_FALSE(test::run(owner.updateDeviceRole(QUuid::createUuid().toString(QUuid::WithoutBraces), "staff", 2)));

    // The counter itself can change none of it.
    counter.makeCurrent();
    auto& self = counter.service<DeviceSessionService>();
    EXPECT_FALSE(test::run(self.updateDevicePermission(sessionId, 4, "manager")));
    QJsonObject raise;
    raise.insert("permission_level", 4);
    test::run(counter.service<BackendClient>().from("device_sessions").update(raise, false).eq("id", sessionId).execute());
    EXPECT_EQ(harness->sql("SELECT permission_level::text FROM public.device_sessions WHERE id = '" + sessionId + "'"), "2");

    context().makeCurrent();
    const auto reissued = test::run(owner.regeneratePinForDevice("Counter 2", 5, "cashier", sessionId));
    ASSERT_TRUE(reissued.has_value());
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.device_link_pins WHERE business_id = '" + business + "' AND pin_code ~ '^[0-9]{4}$'"), "0");
}

} // namespace
} // namespace tv
