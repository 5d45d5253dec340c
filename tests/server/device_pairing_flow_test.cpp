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
#include "core/services/retail_cloud_mirror.h"
#include "features/auth/models/user_profile.h"
#include "backend_process.h"
#include "local/shop_certificate.h"
#include "two_pc_pairing_fixture.h"
#include "support/fake_plugins.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

namespace tv {
namespace {

class DevicePairingFlowTest : public test::TwoPcPairingTest {
protected:
    std::optional<QString> issuePin(const QString& role, int level)
    {
        // The provider is looked up through whichever PC is current, so the owner's context has to
        // be selected before each call made as the owner. The helpers below switch for the same
        // reason.
        context().makeCurrent();
        return test::run(devicePermissionProvider().generate4DigitDevicePin("Counter 2", level, role));
    }
    // A customer written with the PC's own credential; the backend's status (0 when none came).
    int addCustomer(AppContext& pc, const QString& businessId)
    {
        pc.makeCurrent();
        const QJsonObject row{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"business_id", businessId}, {"name", "Khalid"},
                              {"phone_number", "03001112223"}};
        // Any accepted insert is reported as 201, so callers can compare against one number; a
        // refusal keeps the status the backend gave.
        const auto written = test::run(pc.service<BackendClient>().from("customers").insert(row).execute());
        return written.ok() ? 201 : written.error->httpStatus;
    }
    int customersSeen(AppContext& pc, const QString& businessId)
    {
        pc.makeCurrent();
        const auto read = test::run(pc.service<BackendClient>().from("customers").select().eq("business_id", businessId).execute());
        // A refusal comes back as its negated status, for example -401, which keeps it apart from
        // 0, a read that succeeded and found nothing.
        return read.ok() ? int(read.value->size()) : -read.error->httpStatus;
    }

    // A cashier PIN of the roster entry "c-bilal", issued by the owner's PC.
    std::optional<QString> issueCashierPin(const QString& label, const QString& slot)
    {
        context().makeCurrent();
        return test::run(DeviceSessionService::instance().generate4DigitDevicePin(label, 5, "cashier", "c-bilal", slot));
    }
    // The owner's PC writes the cashier's roster entry.
    void saveRosterEntry(const QJsonObject& entry)
    {
        context().makeCurrent();
        // The key is the same on every call, so a later save updates the one entry instead of
        // adding a second cashier.
        test::run(RetailCloudMirror::instance().upsertListRecord(business, "cashier_allocations", "c-bilal", entry));
    }
};

TEST_F(DevicePairingFlowTest, APairedCounterWorksWithItsOwnCredentialWithinItsLevel)
{
    const auto pin = issuePin("staff", 2);
    ASSERT_TRUE(pin.has_value());
    AppContext& counter = newPc("counter");
    // The number goes out in international form: 03001234567 becomes +92 3001234567, as an owner
    // might dictate it.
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
    // The access token itself names the device row, which ties the credential to this one counter
    // and not to the owner's account as a whole.
    EXPECT_FALSE(counter.service<BackendClient>().auth().accessClaims().value("device_session_id").toString().isEmpty());
    EXPECT_TRUE(test::fakeSecureStorage().values.value(BackendAuth::kStoreKey).contains("refresh_token")) << "kept in the secure store";

    EXPECT_EQ(addCustomer(counter, business), 201);
    EXPECT_EQ(customersSeen(counter, business), 1);
    // The owner's other shop stays out of its reach.
    context().makeCurrent();
    // The shop is created with the owner's PC current, since the counter has no right to do it;
    // the two helpers below then switch back to the counter.
    const QString second = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(BusinessService::instance().ensureBusinessExists(second, uid));
    EXPECT_NE(addCustomer(counter, second), 201);
    // Reading is not refused but narrowed: 0 means the query succeeded without rows, where a
    // refusal would have given a negative number.
    EXPECT_EQ(customersSeen(counter, second), 0);

    EXPECT_FALSE(pair(newPc("third"), mobile, *pin).value("success").toBool()) << "a PIN pairs one device";
}

TEST_F(DevicePairingFlowTest, ACounterPairedByACodeThatNamesTheShopServerMovesThereAndKeepsIt)
{
    const auto pin = issuePin("staff", 2);
    ASSERT_TRUE(pin.has_value());
    // The counter runs against a shop server of its own, which is no longer there.
    AppContext& counter = newPc("second-pc");
    const QString own = "http://127.0.0.1:9";
    // The client is set up directly, so nothing about this server is written to settings.ini. That
    // is why an empty stored address later proves that a failed pairing saved nothing.
    test::run(counter.service<BackendClient>().initialize(BuildSettings{own, "its-own-key"}));
    auto& devices = counter.service<DeviceSessionService>();
    const QString settings = counter.home() + "/settings.ini";
    // Looks at the settings file itself and not at the running client, because the two are checked
    // separately: one is what works now, the other what the next start loads.
    const auto kept = [&settings] { return QSettings(settings, QSettings::IniFormat).value("backend/url").toString(); };

    // The first two cases carry the right PIN and must be turned down without spending it, as the
    // pairing after the loop uses it again. The third swaps 0000 for 0001 when the real PIN
    // happens to be 0000, so it is wrong whatever was issued.
    struct Case {
        const char* name;
        QString url;
        QString key;
        QString pin;
        const char* message; // the refusal's start
    } const refused[] = {
        {"plain HTTP on the network", "http://192.168.1.5:54321", test::BackendHarness::publishableKey(), *pin, "http://192.168.1.5:54321 is plain HTTP off this PC"},
        {"no key", harness->baseUrl(), "", *pin, "The shop server's key is missing."},
        {"a wrong PIN", harness->baseUrl(), test::BackendHarness::publishableKey(), *pin == "0000" ? "0001" : "0000", "Invalid 4-digit PIN"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        counter.makeCurrent();
        const QVariantMap answer = test::run(devices.connectSubDeviceAt(c.url, c.key, mobile, c.pin));
        EXPECT_FALSE(answer.value("success").toBool());
        EXPECT_TRUE(answer.value("message").toString().startsWith(c.message)) << answer.value("message").toString().toStdString();
        // Trying the shop server means pointing the client at it for a while, so address and key
        // must both be back in place after a refusal. Restoring one without the other would leave
        // the counter unable to reach its old server.
        EXPECT_EQ(counter.service<BackendClient>().baseUrl(), own) << "a failed pairing leaves the server it had";
        EXPECT_EQ(counter.service<BackendClient>().settings().backendKey, "its-own-key");
        EXPECT_EQ(kept(), "");
    }

    counter.makeCurrent();
    const QVariantMap paired = test::run(devices.connectSubDeviceAt(harness->baseUrl(), test::BackendHarness::publishableKey(), mobile, *pin));
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
    EXPECT_EQ(counter.service<BackendClient>().baseUrl(), harness->baseUrl());
    EXPECT_EQ(kept(), harness->baseUrl()) << "the next start finds it";
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value("backend/key").toString(), test::BackendHarness::publishableKey());
    // The mask keeps the user, group and other digits of Qt's permission flags and drops the owner
    // digit, which repeats the user's on Unix. Read and write for the user is 0x0600, so any group
    // or other bit would break the match: the file now holds the backend key.
    EXPECT_EQ(QFile::permissions(settings) & 0x0777, QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(addCustomer(counter, business), 201) << "it works at the shop server now";
}

TEST_F(DevicePairingFlowTest, ACounterPairedAtAServerWithItsOwnCertificateKeepsItsFingerprintAndTrustsThatAlone)
{
    // The owner's shop server on the network, with the certificate it made.
    QTemporaryDir dir;
    tvb::ShopCertificate certificate;
    QString why;
    // The certificate is made for the loopback address the second process is reached at, and both
    // files live in the temporary directory, which must outlast that process.
    ASSERT_TRUE(tvb::ensureShopCertificate(dir.filePath("cert.pem"), dir.filePath("key.pem"), {"127.0.0.1"}, &certificate, &why)) << why.toStdString();
    test::BackendProcessOptions o;
    o.scheme = "https";
    o.arguments = QStringList{"--db-pool", "2", "--tls-cert", certificate.certFile, "--tls-key", certificate.keyFile};
    // This is a second backend beside the harness's own. The PIN is issued through the first and
    // proved at this one, so both have to work on the same data.
    test::BackendProcess lan(*harness, o);
    ASSERT_TRUE(lan.started()) << lan.error().toStdString();
    const auto pin = issuePin("staff", 2);
    ASSERT_TRUE(pin.has_value());
    AppContext& counter = newPc("second-pc");
    auto& devices = counter.service<DeviceSessionService>();
    const QString settings = counter.home() + "/settings.ini";
    const auto kept = [&settings](const char* key) { return QSettings(settings, QSettings::IniFormat).value(key).toString(); };
    const QString key = test::BackendHarness::publishableKey();

    // The cases fail at different points. Sixty-four zeros have the right length, so the
    // connection is tried and the certificate found to differ; forty characters are turned down as
    // incomplete; and with no fingerprint the usual certificate check applies, which a self-made
    // certificate does not pass.
    struct Case {
        const char* name;
        QString certificate;
        const char* message; // the refusal's start
    } const refused[] = {
        {"another certificate", QString(64, u'0'), "Connection failed: network error: the shop server showed a certificate other than the one this counter was paired with"},
        {"a fingerprint cut short", certificate.fingerprint.left(40), "The shop server's certificate fingerprint is not complete"},
        {"no fingerprint, and nobody vouches for it", "", "Connection failed: "},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        counter.makeCurrent();
        // Every case sends the right PIN, and it still pairs after the loop, so none of these
        // refusals may spend it.
        const QVariantMap answer = test::run(devices.connectSubDeviceAt(lan.baseUrl(), key, mobile, *pin, c.certificate));
        EXPECT_FALSE(answer.value("success").toBool());
        EXPECT_TRUE(answer.value("message").toString().startsWith(c.message)) << answer.value("message").toString().toStdString();
        // The counter began on the harness's server, so that is the address a refusal has to leave
        // behind.
        EXPECT_EQ(counter.service<BackendClient>().baseUrl(), harness->baseUrl()) << "a failed pairing leaves the server it had";
        EXPECT_EQ(kept("backend/pin"), "");
    }

    // As the owner's PIN screen shows it: in groups, in capitals.
    QString typed;
    // Cuts the 64 characters into 16 groups of four, so ab12cd34 turns into "AB12 CD34 " with a
    // space left at the end. Pairing has to accept spaces and capitals alike.
    for (int i = 0; i < 64; i += 4)
        typed += certificate.fingerprint.mid(i, 4).toUpper() + " ";
    counter.makeCurrent();
    const QVariantMap paired = test::run(devices.connectSubDeviceAt(lan.baseUrl(), key, mobile, *pin, typed));
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
    EXPECT_EQ(kept("backend/url"), lan.baseUrl());
    // The stored value equals the original fingerprint and not the typed text, so spaces and
    // capitals were removed before saving.
    EXPECT_EQ(kept("backend/pin"), certificate.fingerprint) << "the next start trusts the same certificate alone";
    EXPECT_TRUE(counter.service<BackendClient>().isPinned());
    // Loads the settings the way a new start would, to show that the fingerprint is read back and
    // not merely written.
    EXPECT_EQ(BuildSettings::load(counter.home()).backendPin, certificate.fingerprint);
    EXPECT_EQ(addCustomer(counter, business), 201) << "it works at the shop server over https";
}

TEST_F(DevicePairingFlowTest, AViewOnlyCounterCannotWrite)
{
    const auto pin = issuePin("viewer", 1);
    ASSERT_TRUE(pin.has_value());
    AppContext& counter = newPc("viewer");
    ASSERT_TRUE(pair(counter, mobile, *pin).value("success").toBool());
    // The counter knows its own limit and can hide the action. The check after it goes straight to
    // the backend, past that limit, so both sides are shown to hold it.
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
    // The pause is written straight to the database, past the owner's app. The counter has not
    // reloaded yet, so the refusal that follows is the server's own and does not rest on what the
    // counter believes.
    harness->sql("UPDATE public.device_sessions SET is_active = false WHERE id = '" + sessionId + "'");
    EXPECT_NE(addCustomer(counter, business), 201) << "a paused cashier cannot write";
    counter.makeCurrent();
    // Loading the session brings the pause into the counter's local state, and canAdd then follows
    // it.
    test::run(counter.service<DeviceSessionService>().loadCurrentSession());
    EXPECT_FALSE(counter.service<DeviceSessionService>().canAdd());
    // A pause already counts as confirmed here, because the server itself reported it; the same
    // flag is expected again after the removal.
    EXPECT_TRUE(counter.service<DeviceSessionService>().isConfirmedRevoked());

    context().makeCurrent();
    EXPECT_TRUE(test::run(owner.revokeDevice(sessionId)));
    // customersSeen gives a negative status for a refusal, so any value but 0 shows that the read
    // did not simply come back empty. No customer can be counted either, as the credential is
    // gone.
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
    // The provider loads in the background after pairing. Waiting until it has a fingerprint and
    // is no longer loading keeps the two checks below from reading its starting state.
    ASSERT_TRUE(test::waitUntil([&] { return permissions.state().deviceFingerprint.has_value() && !permissions.state().isLoading; }));
    EXPECT_TRUE(permissions.state().isActive);
    EXPECT_FALSE(permissions.state().isOwner);
    int kickouts = 0;
    // The listener is connected before the removal, since a kickout announced earlier than that
    // would go unseen.
    const auto connection = QObject::connect(&DeviceKickoutEvents::instance(), &DeviceKickoutEvents::kickedOut, [&] { ++kickouts; });

    context().makeCurrent();
    ASSERT_TRUE(test::run(devicePermissionProvider().revokeDevice(sessionId)));
    counter.makeCurrent();
    // Whichever comes first: the row's removal announced, or the next request refused.
    test::run(counter.service<DeviceSessionService>().sendHeartbeat());
    // The test asks for at least one kickout and not exactly one, because the announcement and the
    // refused heartbeat can both report the removal.
    ASSERT_TRUE(test::waitUntil([&] { return kickouts > 0; })) << "generous: the machine may be busy";
    EXPECT_FALSE(permissions.state().isActive);
    // The lambda refers to the local kickouts, so it must not stay connected once this function
    // has returned.
    QObject::disconnect(connection);
}

TEST_F(DevicePairingFlowTest, AStrangersPcCannotPairWithGuessedPins)
{
    const auto pin = issuePin("manager", 4);
    ASSERT_TRUE(pin.has_value());
    AppContext& stranger = newPc("stranger");
    signInByCode(uniqueEmail("stranger"));
    QVariantMap last;
    // The loop needs no upper bound on guess: at most one value is skipped, so five tries end at
    // 1005 at the latest. The right PIN does not count as a try.
    for (int guess = 1000, tries = 0; tries < 5; ++guess) {
        if (QString::number(guess) == *pin)
            continue;
        // Only the server's count is under test here, not this PC's own cooldown.
        test::run(stranger.service<QuarnDefenseController>().clearRateLimitsForNewAuth());
        last = pair(stranger, mobile, QString::number(guess));
        EXPECT_FALSE(last.value("success").toBool());
        ++tries;
    }
    // last holds the answer to the fifth wrong guess, so the lock is reported with that answer and
    // not only on the try after it.
    EXPECT_TRUE(last.value("locked").toBool());
    // This PC's own count is forgotten; the server's is not.
    test::run(stranger.service<QuarnDefenseController>().clearRateLimitsForNewAuth());
    const QVariantMap right = pair(stranger, mobile, *pin);
    EXPECT_FALSE(right.value("success").toBool());
    EXPECT_TRUE(right.value("locked").toBool());
    // The owner's PC has a session row of its own, so 1 is the count with no stranger added.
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
    // The call asks for level 5 and reports success, yet the row is expected to read cashier:2:
    // the role changes and the level stays as paired. The later check for level 2 builds on this.
    EXPECT_TRUE(test::run(owner.updateDeviceRole(sessionId, "cashier", 5)));
    EXPECT_EQ(harness->sql("SELECT role || ':' || permission_level FROM public.device_sessions WHERE id = '" + sessionId + "'"), "cashier:2");
    EXPECT_TRUE(test::run(owner.setDeviceAutoSync(sessionId, false)));
    EXPECT_EQ(harness->sql("SELECT auto_sync::text FROM public.device_sessions WHERE id = '" + sessionId + "'"), "false");
    // A random id matches no device, and an update that reaches no row has to be reported as a
    // failure and not as a silent success.
    EXPECT_FALSE(test::run(owner.updateDeviceRole(QUuid::createUuid().toString(QUuid::WithoutBraces), "staff", 2)));

    // The counter itself can change none of it.
    counter.makeCurrent();
    auto& self = counter.service<DeviceSessionService>();
    // First the service on the counter is asked, then the same change is sent as a raw update that
    // skips the service's own checks. The second step is what puts the server's rule to the test.
    EXPECT_FALSE(test::run(self.updateDevicePermission(sessionId, 4, "manager")));
    QJsonObject raise;
    raise.insert("permission_level", 4);
    // The answer is dropped on purpose; whether the row changed is read from the database next.
    test::run(counter.service<BackendClient>().from("device_sessions").update(raise, false).eq("id", sessionId).execute());
    EXPECT_EQ(harness->sql("SELECT permission_level::text FROM public.device_sessions WHERE id = '" + sessionId + "'"), "2");

    context().makeCurrent();
    const auto reissued = test::run(owner.regeneratePinForDevice("Counter 2", 5, "cashier", sessionId));
    ASSERT_TRUE(reissued.has_value());
    // The reissued PIN is still unused at this point, so its row is among those looked at, and
    // none of them holds four plain digits.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.device_link_pins WHERE business_id = '" + business + "' AND pin_code ~ '^[0-9]{4}$'"), "0");
}

// A PIN pairs once; a PIN issued for a device before the owner changed its level pairs it at the
// level it has now, never at the older one.
TEST_F(DevicePairingFlowTest, APinPairsOnceAndAtTheDevicesCurrentLevel)
{
    const auto pin = issuePin("staff", 2);
    ASSERT_TRUE(pin.has_value());
    AppContext& counter = newPc("relevel");
    ASSERT_TRUE(pair(counter, mobile, *pin).value("success").toBool());
    const QString sessionId = counter.service<DeviceSessionService>().currentSessionId();
    AppContext& second = newPc("second");
    const QVariantMap again = pair(second, mobile, *pin);
    EXPECT_FALSE(again.value("success").toBool()) << "the PIN is spent";

    context().makeCurrent();
    auto& owner = devicePermissionProvider();
    // The order matters: the PIN is issued while the device is staff at level 2, and the change to
    // manager at level 3 follows. Pairing must then go by the row and not by what the PIN was
    // issued with.
    const auto reissued = test::run(owner.regeneratePinForDevice("Counter 2", 2, "staff", sessionId));
    ASSERT_TRUE(reissued.has_value());
    ASSERT_TRUE(test::run(owner.updateDeviceRole(sessionId, "manager", 3)));

    const QVariantMap paired = pair(counter, mobile, *reissued);
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
    EXPECT_EQ(paired.value("role").toString(), "manager");
    EXPECT_EQ(paired.value("permission_level").toInt(), 3);
    // The id is the one from the first pairing, so the counter went back to its existing row and
    // kept the owner's change.
    EXPECT_EQ(harness->sql("SELECT role || ':' || permission_level FROM public.device_sessions WHERE id = '" + sessionId + "'"),
              "manager:3");

    // A PIN issued after the change keeps the level it was issued with.
    context().makeCurrent();
    // The reverse order of the step above: the row stands at level 3 and the newer PIN says 1, so
    // this time the PIN decides.
    const auto later = test::run(owner.regeneratePinForDevice("Counter 2", 1, "viewer", sessionId));
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(pair(counter, mobile, *later).value("permission_level").toInt(), 1);
}

// The owner stopping a cashier stops the cashier's PIN on the server too: it pairs nothing, and
// says why, until the owner resumes it.
TEST_F(DevicePairingFlowTest, AStoppedCashiersPinPairsNothingUntilResumed)
{
    const auto pin = issueCashierPin("Bilal", "Evening (16:00 - 23:00)");
    ASSERT_TRUE(pin.has_value());
    context().makeCurrent();
    // No counter has paired yet, so the stop can only reach the PIN and not a running session. It
    // is matched by the label and PIN given here.
    test::run(DeviceSessionService::instance().setCashierAccessByAllocation(false, "Bilal", *pin, QString()));

    AppContext& till = newPc("stopped");
    const QVariantMap refused = pair(till, mobile, *pin);
    EXPECT_FALSE(refused.value("success").toBool());
    EXPECT_EQ(refused.value("message").toString(), "Cashier access is stopped by the Owner. Please contact the Owner.");
    // The key must be missing altogether, not just false, so the counter does not mistake a stop
    // for a lock.
    EXPECT_FALSE(refused.contains("locked"));
    EXPECT_TRUE(till.service<BackendClient>().auth().accessClaims().value("device_session_id").toString().isEmpty())
        << "no credential for a stopped cashier";
    EXPECT_EQ(pairingFailures(till), 0) << "the right PIN is not a wrong try";
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.device_sessions WHERE business_id = '" + business + "'"), "1") << "only the owner's PC";

    context().makeCurrent();
    test::run(DeviceSessionService::instance().setCashierAccessByAllocation(true, "Bilal", *pin, QString()));
    // The same PIN and the same PC are used again, which shows that the refusal neither spent the
    // PIN nor counted against the till.
    const QVariantMap paired = pair(till, mobile, *pin);
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
    EXPECT_EQ(paired.value("device_label").toString(), "Bilal");
    EXPECT_EQ(till.service<DeviceSessionService>().cachedCashierSlot(), "Evening (16:00 - 23:00)") << "the slot the PIN was issued with";
}

// A cashier pairs as its roster entry (name, slot, and the entry learns the counter's session);
// once the owner pauses the entry, the counter's next session load stops it, and the entry's
// next PIN is refused by the counter that tries it.
TEST_F(DevicePairingFlowTest, TheRosterEntryNamesTheCashierAndItsPauseStopsIt)
{
    // The PIN gets a general label and an empty slot, so the name and slot expected after pairing
    // can only come from the roster entry.
    const auto pin = issueCashierPin("POS Cashier", QString());
    ASSERT_TRUE(pin.has_value());
    // The entry is linked to the PIN through pin_code. Its slot_name, start_time and end_time are
    // joined for display, giving "Evening (16:00 - 23:00)".
    QJsonObject entry{{"id", "c-bilal"},        {"business_id", business}, {"cashier_name", "Bilal"}, {"counter_name", "Counter 2"},
                      {"slot_name", "Evening"}, {"start_time", "16:00"},  {"end_time", "23:00"},   {"is_active", true},
                      {"pin_code", *pin}};
    // Saved before pairing, because the counter looks for its entry while it pairs.
    saveRosterEntry(entry);

    AppContext& till = newPc("bilal");
    const QVariantMap paired = pair(till, mobile, *pin);
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
    EXPECT_EQ(paired.value("device_label").toString(), "Bilal");
    auto& devices = till.service<DeviceSessionService>();
    EXPECT_EQ(devices.cachedCashierSlot(), "Evening (16:00 - 23:00)");
    const QString sessionId = devices.currentSessionId();
    ASSERT_FALSE(sessionId.isEmpty());
    EXPECT_EQ(harness->sql("SELECT device_name FROM public.device_sessions WHERE id = '" + sessionId + "'"), "Bilal");

    context().makeCurrent();
    auto& mirror = RetailCloudMirror::instance();
    // The counter wrote its session id into the entry on the server. Without this pull the owner's
    // PC would read its own earlier copy, which has no such id.
    test::run(mirror.pullDomain(business, "cashier_allocations", true));
    const auto roster = test::run(mirror.loadListRecords(business, "cashier_allocations"));
    ASSERT_EQ(roster.size(), 1);
    EXPECT_EQ(roster.first().value("device_session_id").toString(), sessionId);
    EXPECT_EQ(roster.first().value("counter_name").toString(), "Counter 2") << "the rest of the entry is kept";

    // The pause is written as the number 0, where the entry first held the boolean true, so the
    // counter has to read both forms.
    entry.insert("is_active", 0);
    // The local copy was built before pairing and lacks the session id, so it is added here to
    // keep the link between entry and counter in the saved record.
    entry.insert("device_session_id", sessionId);
    saveRosterEntry(entry);
    till.makeCurrent();
    // What the change announcement makes the counter do, without waiting on the channel.
    test::run(till.service<RetailCloudMirror>().pullDomain(business, "cashier_allocations", true));
    // The pull must come first: this load checks the counter against its mirrored roster, and with
    // the old copy it would still find the entry active.
    test::run(devices.loadCurrentSession());
    EXPECT_FALSE(devices.isActive());
    EXPECT_TRUE(devices.isConfirmedRevoked());
    EXPECT_FALSE(devices.canAdd());
    EXPECT_EQ(devices.cachedCashierSlot(), "Evening (16:00 - 23:00)") << "the slot label is still kept";

    const auto next = issueCashierPin("POS Cashier", QString());
    ASSERT_TRUE(next.has_value());
    entry.insert("pin_code", *next);
    // The new PIN is saved with is_active still 0, so it is a valid PIN that belongs to a paused
    // entry.
    saveRosterEntry(entry);
    AppContext& other = newPc("bilal-again");
    // The server accepts this PIN and the counter then turns itself away on reading the roster.
    // That explains the two checks at the end: the sign-in is undone, and the row that pairing
    // created is left inactive.
    const QVariantMap refused = pair(other, mobile, *next);
    EXPECT_FALSE(refused.value("success").toBool());
    EXPECT_EQ(refused.value("message").toString(), "Cashier access is paused/stopped by the Owner. Ask the Owner to enable your slot.");
    EXPECT_FALSE(refused.contains("locked"));
    EXPECT_EQ(pairingFailures(other), 0);
    EXPECT_FALSE(other.service<BackendClient>().auth().isSignedIn()) << "the credential is given back";
    // The refused PC has no session id left to look up, so its row is found by fingerprint.
    const QString otherFingerprint = test::run(other.service<DeviceSessionService>().getDeviceFingerprint());
    EXPECT_EQ(harness->sql("SELECT is_active::text FROM public.device_sessions WHERE device_fingerprint = '" + otherFingerprint + "'"), "false");
}

} // namespace
} // namespace tv
