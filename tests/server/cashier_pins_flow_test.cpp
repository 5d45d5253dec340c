// A roster cashier's PIN on two PCs against the real backend: the owner's PC issues, renews,
// stops, restores and removes it by the roster entry's id (the roster itself keeps no digits),
// and the counter's PC signs in as that entry, or is refused.
#include "core/backend/backend_storage.h"
#include "core/services/retail_cloud_mirror.h"
#include "http_from.h"
#include "two_pc_pairing_fixture.h"

#include <QtCore/QJsonArray>

#include <thread>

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
    std::optional<QString> issue(const QString& cashierId = kCashierId, const QString& name = "Bilal")
    {
        return test::run(owner().issueCashierPin(cashierId, name, "Evening Shift (04:00 PM - 11:00 PM)"));
    }
    // A PC paired with the PIN; its device row.
    QString pairedSession(const QString& name, const std::optional<QString>& pin)
    {
        EXPECT_TRUE(pin.has_value());
        AppContext& pc = freshPc(name);
        const QVariantMap answer = pair(pc, mobile, pin.value_or(QString()));
        EXPECT_TRUE(answer.value("success").toBool()) << name.toStdString() << ": " << answer.value("message").toString().toStdString();
        return pc.service<DeviceSessionService>().currentSessionId();
    }
    // "true" or "false" as the device row is switched, "gone" once it was removed.
    std::string deviceState(const QString& sessionId)
    {
        return harness->sql("SELECT coalesce((SELECT is_active::text FROM public.device_sessions WHERE id::text = '" + sessionId + "'), 'gone')").toStdString();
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

// The normal flow: the counter spends the PIN, then the owner stops the cashier and renews the
// PIN. With no unspent PIN left to carry the stop, the server keeps it per entry: the renewed PIN
// is refused as stopped, and a fresh PC gets no working cashier row. Restoring clears the stop,
// and so does removing (an entry brought back from the recycle bin starts afresh).
TEST_F(CashierPinsFlowTest, AStopOutlivesTheSpentPinAndARenewalStaysStopped)
{
    saveEntry(entry());
    const QString counter = pairedSession("counter", issue());
    EXPECT_TRUE(test::run(owner().setCashierAccessById(false, kCashierId, "Bilal", QString())));
    EXPECT_EQ(deviceState(counter), "false");
    EXPECT_EQ(unspentPins(), "0") << "the counter spent the only PIN";

    const auto renewed = issue();
    ASSERT_TRUE(renewed.has_value());
    AppContext& fresh = freshPc("fresh");
    const QVariantMap refused = pair(fresh, mobile, *renewed);
    EXPECT_FALSE(refused.value("success").toBool());
    EXPECT_EQ(refused.value("message").toString(), kStopped) << refused.value("message").toString().toStdString();
    EXPECT_EQ(sql("SELECT count(*) FROM public.device_sessions WHERE business_id = '%1' AND lower(role) = 'cashier' AND is_active"), "0")
        << "no working cashier row for the stopped entry";

    EXPECT_TRUE(test::run(owner().setCashierAccessById(true, kCashierId, "Bilal", QString())));
    const QVariantMap paired = pair(fresh, mobile, *renewed);
    EXPECT_TRUE(paired.value("success").toBool()) << paired.value("message").toString().toStdString();

    EXPECT_TRUE(test::run(owner().setCashierAccessById(false, kCashierId, "Bilal", QString())));
    EXPECT_TRUE(test::run(owner().removeCashierAccessById(kCashierId, "Bilal", QString())));
    pairedSession("restored", issue());
}

// A counter belongs to the entry whose PIN paired it last, and stopping or removing one cashier
// never reaches the owner's PC, a manager's PC or another cashier's counter, whichever session id
// the caller names: a PC Bilal's PIN paired once and Khalid's PIN later is Khalid's now.
TEST_F(CashierPinsFlowTest, StopAndRemovalReachOnlyTheEntrysOwnCounters)
{
    saveEntry(entry());
    const QString bilal = pairedSession("bilal", issue());
    const QString khalid = pairedSession("khalid", issue("c-khalid", "Khalid"));
    AppContext& switched = freshPc("switched");
    ASSERT_TRUE(pair(switched, mobile, issue().value_or(QString())).value("success").toBool());
    const QString switchedSession = switched.service<DeviceSessionService>().currentSessionId();
    const QVariantMap repaired = pair(switched, mobile, issue("c-khalid", "Khalid").value_or(QString()));
    ASSERT_TRUE(repaired.value("success").toBool()) << repaired.value("message").toString().toStdString();
    ASSERT_EQ(switched.service<DeviceSessionService>().currentSessionId(), switchedSession) << "the PC keeps its device row";
    context().makeCurrent();
    const QString manager = pairedSession("manager", test::run(owner().generate4DigitDevicePin("Manager", 3, "manager")));
    const QString ownPc = sql("SELECT id FROM public.device_sessions WHERE business_id = '%1' AND lower(role) = 'owner'");
    ASSERT_FALSE(ownPc.isEmpty());

    const auto othersUntouched = [&] {
        EXPECT_EQ(deviceState(ownPc), "true") << "the owner's PC";
        EXPECT_EQ(deviceState(manager), "true") << "the manager's PC";
        EXPECT_EQ(deviceState(khalid), "true") << "Khalid's counter";
        EXPECT_EQ(deviceState(switchedSession), "true") << "the PC Khalid's PIN paired last";
    };
    struct Named {
        const char* name;
        QString sessionId;
    } const named[] = {{"no session", QString()}, {"the owner's PC", ownPc}, {"a manager's PC", manager}, {"Khalid's counter", switchedSession}};
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        EXPECT_TRUE(test::run(owner().setCashierAccessById(false, kCashierId, "Bilal", n.sessionId)));
        EXPECT_EQ(deviceState(bilal), "false");
        othersUntouched();
        EXPECT_TRUE(test::run(owner().setCashierAccessById(true, kCashierId, "Bilal", n.sessionId)));
        EXPECT_EQ(deviceState(bilal), "true");
    }
    for (const Named& n : named) {
        SCOPED_TRACE(n.name);
        EXPECT_TRUE(test::run(owner().removeCashierAccessById(kCashierId, "Bilal", n.sessionId)));
        EXPECT_EQ(deviceState(bilal), "gone");
        othersUntouched();
    }
}

// Two renewals of one entry at once leave one valid PIN. A session holds the entry's unspent PIN
// until both renewals wait on the server, so they meet there however fast the machine is.
TEST_F(CashierPinsFlowTest, TwoRenewalsAtOnceLeaveOnePin)
{
    ASSERT_TRUE(issue().has_value());
    const QString held = sql("SELECT id FROM public.device_link_pins WHERE business_id = '%1' AND cashier_id = '%2' AND is_used IS NOT TRUE");
    ASSERT_FALSE(held.isEmpty());
    // Each renewal from a PC of the owner's own: one request of a session is served at a time.
    const QString email = BackendClient::instance().auth().session()->user.email;
    QString tokens[2] = {BackendClient::instance().auth().accessToken()};
    freshPc("second-owner-pc");
    signInByCode(email);
    tokens[1] = BackendClient::instance().auth().accessToken();
    context().makeCurrent();
    ASSERT_NE(tokens[0], tokens[1]);
    const QByteArray body = QJsonDocument(QJsonObject{{"p_business_id", business}, {"p_cashier_id", kCashierId}, {"p_device_label", "Bilal"}})
                                .toJson(QJsonDocument::Compact);
    // The holder marks that it holds the row, then lets go once two calls wait on locks (at most
    // 25 s, inside the harness's wait for psql).
    std::thread holder([this, held] {
        harness->sql("BEGIN; SELECT 1 FROM public.device_link_pins WHERE id = '" + held + "' FOR UPDATE; SELECT pg_advisory_lock(7158, 1); "
                     "DO $$ BEGIN FOR i IN 1..500 LOOP EXIT WHEN (SELECT count(*) FROM pg_locks WHERE NOT granted) >= 2; "
                     "PERFORM pg_sleep(0.05); END LOOP; END $$; COMMIT;");
    });
    const bool holding = test::waitUntil([&] {
        return harness->sql("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 7158 AND objid = 1 AND granted") == "1";
    });
    test::HttpAnswer answers[2];
    std::thread renewals[2];
    for (int i = 0; i < 2; ++i)
        renewals[i] = std::thread([&, i, from = test::freshClientAddress()] {
            const QList<QPair<QByteArray, QByteArray>> headers{{"apikey", test::BackendHarness::publishableKey().toUtf8()},
                                                               {"Authorization", "Bearer " + tokens[i].toUtf8()}};
            answers[i] = test::httpFrom(from, "POST", harness->baseUrl() + "/rest/v1/rpc/issue_cashier_pairing_pin", body, headers);
        });
    for (std::thread& t : renewals)
        t.join();
    holder.join();
    ASSERT_TRUE(holding);
    for (const test::HttpAnswer& answer : answers)
        EXPECT_EQ(answer.status, 200) << answer.body.toStdString();
    EXPECT_EQ(unspentPins().toStdString(), "1") << "the later renewal withdraws the earlier one";
}

} // namespace
} // namespace tv
