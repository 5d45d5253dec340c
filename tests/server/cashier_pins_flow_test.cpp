// A roster cashier's PIN on two PCs against the real backend: the owner's PC issues, renews,
// stops, restores and removes it by the roster entry's id (the roster itself keeps no digits),
// and the counter's PC signs in as that entry, or is refused.
#include "core/backend/backend_storage.h"
#include "core/services/retail_cloud_mirror.h"
#include "two_pc_pairing_fixture.h"

#include <QtCore/QJsonArray>

namespace tv {
namespace {

const QString kStopped = QStringLiteral("Cashier access is stopped by the Owner. Please contact the Owner.");
const QString kPaused = QStringLiteral("Cashier access is paused/stopped by the Owner. Ask the Owner to enable your slot.");
const QString kCashierId = QStringLiteral("c-bilal");

class CashierPinsFlowTest : public test::TwoPcPairingTest {
protected:
    // A PC that was never signed in: the fake keyring is one for the whole process, so the
    // credential a PC paired before would come along otherwise.
    AppContext& freshPc(const QString& name)
    {
        test::fakeSecureStorage().values.remove(BackendAuth::kStoreKey);
        return newPc(name);
    }
    DeviceSessionService& owner()
    {
        context().makeCurrent();
        return DeviceSessionService::instance();
    }
    std::optional<QString> issue(const QString& cashierId = kCashierId)
    {
        return test::run(owner().issueCashierPin(cashierId, "Bilal", "Evening Shift (04:00 PM - 11:00 PM)"));
    }
    // The entry as the roster store writes it: no digits, only when the PIN was issued.
    QJsonObject entry(const QJsonValue& isActive = true) const
    {
        return {{"id", kCashierId},        {"business_id", business}, {"cashier_name", "Bilal"},     {"counter_name", "Counter 2"},
                {"slot_name", "Evening"},  {"start_time", "16:00"},   {"end_time", "23:00"},        {"is_active", isActive},
                {"pin_code", QJsonValue()}, {"pin_generated_at", "2026-12-20T10:00:00.000"}};
    }
    void saveEntry(const QJsonObject& e)
    {
        context().makeCurrent();
        test::run(RetailCloudMirror::instance().upsertListRecord(business, "cashier_allocations", kCashierId, e));
    }
    // The roster document as the backend keeps it, which every PC of the shop reads.
    QJsonArray storedRoster()
    {
        context().makeCurrent();
        const auto answer = test::run(BackendClient::instance().storage().download(
            RetailCloudMirror::kBucket, RetailCloudMirror::storagePath(business, "cashier_allocations")));
        EXPECT_TRUE(answer.ok()) << answer.errorText().toStdString();
        const QJsonDocument doc = QJsonDocument::fromJson(answer.value.value_or(QByteArray()));
        return RetailCloudMirror::unwrapData(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object())).toArray();
    }
    // %1 the business, %2 the cashier's entry id.
    QString sql(QString query) { return harness->sql(query.replace("%1", business).replace("%2", kCashierId)); }
    QString unspentPins() { return sql("SELECT count(*) FROM public.device_link_pins WHERE business_id = '%1' AND cashier_id = '%2' AND is_used IS NOT TRUE"); }
};

TEST_F(CashierPinsFlowTest, AnIssuedPinSignsTheCashierInAndARenewedOneRefusesTheOld)
{
    const auto first = issue();
    ASSERT_TRUE(first.has_value());
    const auto renewed = issue();
    ASSERT_TRUE(renewed.has_value());
    EXPECT_NE(*renewed, *first) << "a renewed PIN never has the old digits";
    EXPECT_EQ(unspentPins(), "1") << "the earlier PIN is withdrawn";
    EXPECT_EQ(sql("SELECT count(*) FROM public.device_link_pins WHERE business_id = '%1' AND pin_code ~ '^[0-9]{4}$'"), "0")
        << "the server keeps only the salted hash";
    // A roster written before PINs left it still carries the old digits in clear: they pick no
    // cashier, and the sign-in's write-back drops them.
    QJsonObject legacy = entry();
    legacy.insert("pin_code", *first);
    saveEntry(legacy);

    AppContext& till = freshPc("till");
    const QVariantMap old = pair(till, mobile, *first);
    EXPECT_FALSE(old.value("success").toBool());
    EXPECT_TRUE(old.value("message").toString().startsWith("Invalid 4-digit PIN")) << old.value("message").toString().toStdString();

    const QVariantMap paired = pair(till, mobile, *renewed);
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();
    EXPECT_EQ(paired.value("device_label").toString(), "Bilal");
    EXPECT_EQ(paired.value("permission_level").toInt(), 5);
    auto& devices = till.service<DeviceSessionService>();
    EXPECT_TRUE(devices.isCashier());
    EXPECT_EQ(devices.cachedCashierSlot(), "Evening (16:00 - 23:00)") << "the slot of the entry the grant named";
    const QString sessionId = devices.currentSessionId();
    ASSERT_FALSE(sessionId.isEmpty());

    const QJsonArray roster = storedRoster();
    ASSERT_EQ(roster.size(), 1);
    const QJsonObject shared = roster.first().toObject();
    EXPECT_EQ(shared.value("device_session_id").toString(), sessionId);
    EXPECT_TRUE(shared.value("pin_code").isNull()) << "no PIN digits in the document every PC reads";
    const QByteArray text = QJsonDocument(roster).toJson(QJsonDocument::Compact);
    EXPECT_FALSE(text.contains('"' + first->toUtf8() + '"'));
    EXPECT_FALSE(text.contains('"' + renewed->toUtf8() + '"'));
    EXPECT_EQ(shared.value("counter_name").toString(), "Counter 2") << "the rest of the entry is kept";
}

// Stopping an entry blocks its PIN on the server (told apart from a wrong PIN, and not counted as
// a wrong try) and switches its counter off; restoring undoes both. A roster entry stopped in any
// stored form refuses the sign-in even with an unblocked PIN.
TEST_F(CashierPinsFlowTest, AStoppedCashierIsRefusedAndRestoredSignsInAgain)
{
    const auto pin = issue();
    ASSERT_TRUE(pin.has_value());
    saveEntry(entry());
    AppContext& first = freshPc("first");
    ASSERT_TRUE(pair(first, mobile, *pin).value("success").toBool());
    const QString firstSession = first.service<DeviceSessionService>().currentSessionId();
    const QString active = "SELECT is_active::text FROM public.device_sessions WHERE id = '" + firstSession + "'";

    const auto next = issue();
    ASSERT_TRUE(next.has_value());
    EXPECT_TRUE(test::run(owner().setCashierAccessById(false, kCashierId, "Bilal", QString())));
    EXPECT_EQ(harness->sql(active), "false") << "the counter its PIN paired is switched off";
    AppContext& till = freshPc("till");
    const QVariantMap refused = pair(till, mobile, *next);
    EXPECT_FALSE(refused.value("success").toBool());
    EXPECT_EQ(refused.value("message").toString(), kStopped) << refused.value("message").toString().toStdString();
    EXPECT_FALSE(refused.contains("locked"));
    EXPECT_EQ(pairingFailures(till), 0) << "the right PIN is not a wrong try";
    EXPECT_TRUE(till.service<BackendClient>().auth().accessClaims().value("device_session_id").toString().isEmpty());
    const auto renewedWhileStopped = issue();
    ASSERT_TRUE(renewedWhileStopped.has_value());
    EXPECT_EQ(pair(till, mobile, *renewedWhileStopped).value("message").toString(), kStopped) << "a stopped cashier's new PIN stays stopped";

    EXPECT_TRUE(test::run(owner().setCashierAccessById(true, kCashierId, "Bilal", QString())));
    EXPECT_EQ(harness->sql(active), "true");
    const QVariantMap paired = pair(till, mobile, *renewedWhileStopped);
    ASSERT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();

    struct Case {
        const char* name;
        QJsonValue isActive;
    } const stopped[] = {{"false", false}, {"0", 0}, {"the text false", "false"}, {"the text 0", "0"}};
    for (const Case& c : stopped) {
        SCOPED_TRACE(c.name);
        saveEntry(entry(c.isActive));
        const auto fresh = issue();
        ASSERT_TRUE(fresh.has_value());
        AppContext& other = freshPc(QString("stopped-") + c.name);
        const QVariantMap answer = pair(other, mobile, *fresh);
        EXPECT_FALSE(answer.value("success").toBool());
        EXPECT_EQ(answer.value("message").toString(), kPaused);
        EXPECT_FALSE(other.service<BackendClient>().auth().isSignedIn()) << "the credential is given back";
    }
}

TEST_F(CashierPinsFlowTest, RemovalAndRevokingWithdrawThePinsAndTheCounters)
{
    const auto pin = issue();
    ASSERT_TRUE(pin.has_value());
    saveEntry(entry());
    AppContext& till = freshPc("till");
    ASSERT_TRUE(pair(till, mobile, *pin).value("success").toBool());
    const QString sessionId = till.service<DeviceSessionService>().currentSessionId();

    // Revoking withdraws the unspent PIN only; the counter it paired keeps working.
    const auto spare = issue();
    ASSERT_TRUE(spare.has_value());
    EXPECT_TRUE(test::run(owner().revokeCashierPins(kCashierId)));
    EXPECT_EQ(unspentPins(), "0");
    EXPECT_FALSE(pair(freshPc("spare"), mobile, *spare).value("success").toBool());
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.device_sessions WHERE id = '" + sessionId + "'"), "1");

    // Another cashier of the same shop is not touched by Bilal's removal.
    const auto khalid = issue("c-khalid");
    ASSERT_TRUE(khalid.has_value());
    const auto unused = issue();
    ASSERT_TRUE(unused.has_value());
    EXPECT_TRUE(test::run(owner().removeCashierAccessById(kCashierId, "Bilal", sessionId)));
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.device_sessions WHERE id = '" + sessionId + "'"), "0");
    EXPECT_EQ(sql("SELECT count(*) FROM public.device_link_pins WHERE business_id = '%1' AND cashier_id = '%2'"), "0");
    EXPECT_FALSE(pair(freshPc("after"), mobile, *unused).value("success").toBool()) << "its unspent PIN went too";
    till.makeCurrent();
    const auto refusedRead = test::run(till.service<BackendClient>().from("customers").select().eq("business_id", business).execute());
    EXPECT_FALSE(refusedRead.ok()) << "the removed counter's credential ends";
    EXPECT_EQ(sql("SELECT count(*) FROM public.device_link_pins WHERE business_id = '%1' AND cashier_id = 'c-khalid'"), "1");
    EXPECT_TRUE(pair(freshPc("khalid"), mobile, *khalid).value("success").toBool());
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.device_sessions WHERE business_id = '" + business + "' AND lower(role) = 'owner'"), "1")
        << "the owner's own PC stays";
}

// Only the business's owner on a session of their own reaches the procedures: a cashier's counter
// (whatever its roster copy says) and another owner are refused, and nothing changes.
TEST_F(CashierPinsFlowTest, NobodyButTheOwnerCallsTheProcedures)
{
    const auto pin = issue();
    ASSERT_TRUE(pin.has_value());
    saveEntry(entry());
    AppContext& till = freshPc("till");
    ASSERT_TRUE(pair(till, mobile, *pin).value("success").toBool());
    const QString tillSession = till.service<DeviceSessionService>().currentSessionId();
    const auto waiting = issue();
    ASSERT_TRUE(waiting.has_value());

    struct Call {
        const char* procedure;
        QJsonObject params;
    } const calls[] = {
        {"issue_cashier_pairing_pin", {{"p_device_label", "Bilal"}}},
        {"revoke_cashier_pairing_pins", {}},
        {"set_cashier_access", {{"p_enabled", false}, {"p_session_id", tillSession}}},
        {"remove_cashier_access", {{"p_session_id", tillSession}}},
    };
    AppContext& stranger = freshPc("stranger");
    signInByCode(uniqueEmail("stranger"));
    for (AppContext* caller : {&till, &stranger}) {
        for (const Call& c : calls) {
            SCOPED_TRACE(std::string(caller == &till ? "the cashier's counter: " : "another owner: ") + c.procedure);
            caller->makeCurrent();
            QJsonObject params = c.params;
            params.insert("p_business_id", business);
            params.insert("p_cashier_id", kCashierId);
            const auto answer = test::run(caller->service<BackendClient>().rpc(c.procedure, params));
            ASSERT_FALSE(answer.ok());
            EXPECT_EQ(answer.error->httpStatus, 403) << answer.errorText().toStdString();
        }
    }
    till.makeCurrent();
    auto& counter = till.service<DeviceSessionService>();
    EXPECT_FALSE(test::run(counter.issueCashierPin(kCashierId, "Bilal", QString())).has_value());
    EXPECT_FALSE(test::run(counter.revokeCashierPins(kCashierId)));
    EXPECT_FALSE(test::run(counter.setCashierAccessById(false, kCashierId, "Bilal", tillSession)));
    EXPECT_FALSE(test::run(counter.removeCashierAccessById(kCashierId, "Bilal", tillSession)));

    EXPECT_EQ(unspentPins(), "1");
    EXPECT_EQ(sql("SELECT count(*) FROM public.device_link_pins WHERE business_id = '%1' AND is_blocked"), "0");
    EXPECT_EQ(harness->sql("SELECT is_active::text FROM public.device_sessions WHERE id = '" + tillSession + "'"), "true");
    EXPECT_TRUE(pair(freshPc("waiting"), mobile, *waiting).value("success").toBool()) << "the waiting PIN still pairs";
}

// No PIN is shown that no counter accepts: when the server issues none, the answer is none, and
// the PIN the cashier had stays as it was.
TEST_F(CashierPinsFlowTest, NoPinWhenTheServerIssuesNone)
{
    const auto pin = issue();
    ASSERT_TRUE(pin.has_value());
    EXPECT_FALSE(issue(QString("  ")).has_value()) << "no roster entry named";
    harness->sql("UPDATE public.profiles SET mobile_number = NULL WHERE id = '" + uid + "'");
    EXPECT_FALSE(issue().has_value()) << "the owner has no mobile number";
    harness->sql("UPDATE public.profiles SET mobile_number = '" + mobile + "' WHERE id = '" + uid + "'");
    EXPECT_EQ(unspentPins(), "1");
    AppContext& till = freshPc("till");
    EXPECT_TRUE(pair(till, mobile, *pin).value("success").toBool()) << "a failed renewal withdrew nothing";
}

} // namespace
} // namespace tv
