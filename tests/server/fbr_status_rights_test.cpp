// Who may write a bill's tax-authority answer at the backend: the owner and the counter that
// reports, which the business's FBR profile names. Every counter stores a bill waiting for it.
#include "device_credential_fixture.h"
#include "shop_rows.h"

#include <functional>

namespace tv::test {
namespace {

namespace shop = shop_rows;

const QString kPosId = QStringLiteral("123456");

class FbrStatusRightsTest : public DeviceCredentialFixture {
protected:
    void SetUp() override
    {
        DeviceCredentialFixture::SetUp();
        if (!harness)
            return;
        // The owner's profile before any counter has reported: no POS id yet.
        QJsonObject profile = shop::settings("fbr_settings", owner.businessId);
        profile.insert("ntn", "1234567");
        const auto made = call("POST", "/rest/v1/fbr_settings", profile, owner.accessToken);
        ASSERT_EQ(made.status, 201) << made.body.toStdString();
    }

    HttpAnswer saveProfile(const QString& token, const QJsonObject& change) const
    {
        return call("PATCH", "/rest/v1/fbr_settings?business_id=eq." + owner.businessId, change, token);
    }
    // The counters the profile names, in the order they proved the token; empty: only the owner.
    QString reportingCounters() const
    {
        return harness->sql("SELECT array_to_string(reporting_device_ids, ',') FROM public.fbr_settings "
                            "WHERE business_id = '" + owner.businessId + "'");
    }
    QJsonObject bill(const QString& fbrStatus, const QJsonValue& number = QJsonValue::Null, const QJsonValue& qr = QJsonValue::Null) const
    {
        QJsonObject b = shop::invoice(owner.businessId);
        b.insert("invoice_mode", "fbr");
        b.insert("fbr_status", fbrStatus);
        b.insert("fbr_invoice_number", number);
        b.insert("fbr_qr_code", qr);
        b.insert("fbr_pos_id", kPosId);
        return b;
    }
    QJsonObject stored(const QJsonObject& b) const
    {
        const auto a = call("POST", "/rest/v1/invoices", b, owner.accessToken);
        EXPECT_EQ(a.status, 201) << a.body.toStdString();
        return b;
    }
    QString valueOf(const QJsonObject& b, const QString& column = QStringLiteral("fbr_status")) const
    {
        return harness->sql(QStringLiteral("SELECT coalesce(%1, '') FROM public.invoices WHERE id = '%2'").arg(column, b.value("id").toString()));
    }
    // Whether the counter may record the authority's acceptance of a waiting bill.
    bool recordsAcceptance(const QString& token) const
    {
        const QJsonObject waiting = stored(bill("pending_upload"));
        call("PATCH", "/rest/v1/invoices?id=eq." + waiting.value("id").toString(),
             QJsonObject{{"fbr_status", "accepted"}, {"fbr_invoice_number", "IRN-" + shop::shortTag()}}, token);
        return valueOf(waiting) == "accepted";
    }
};

struct Attempt {
    QByteArray method;
    QString path;
    QJsonObject body;
    bool upsert = false;
};

TEST_F(FbrStatusRightsTest, WhoWritesABillsAnswer)
{
    QString reportingId;
    const QString reporting = pairedDevice("manager", 4, &reportingId);
    const QString otherCounter = pairedDevice("manager", 4);
    const QString cashier = pairedDevice("cashier", 5);
    // The counter that holds the token activates the profile there.
    ASSERT_EQ(saveProfile(reporting, {{"pos_id", kPosId}, {"environment", "production"}, {"is_production_authorized", true}}).status, 204);
    EXPECT_EQ(reportingCounters().toStdString(), reportingId.toStdString());

    struct Case {
        const char* name;
        // Given a waiting bill and an accepted one the owner stored.
        std::function<Attempt(const QJsonObject& waiting, const QJsonObject& accepted)> attempt;
        // The bill whose column tells, and its value once the write took effect.
        std::function<QJsonObject(const Attempt&, const QJsonObject& waiting, const QJsonObject& accepted)> bill;
        QString column;
        QString done;
        bool owner, reporting, other, cashier;
    };
    const auto posted = [](const Attempt& a, const QJsonObject&, const QJsonObject&) { return a.body; };
    const auto theWaiting = [](const Attempt&, const QJsonObject& w, const QJsonObject&) { return w; };
    const auto theAccepted = [](const Attempt&, const QJsonObject&, const QJsonObject& a) { return a; };
    const QString qr = QStringLiteral("https://e.fbr.gov.pk/qr");
    // A new bill with this status, and the authority's number and QR when `answered`.
    const auto postOf = [this, qr](const QString& fbrStatus, bool answered = false) {
        return [this, fbrStatus, answered, qr](const QJsonObject&, const QJsonObject&) {
            const QJsonValue none = QJsonValue::Null;
            return Attempt{"POST", "/rest/v1/invoices", bill(fbrStatus, answered ? "IRN-" + shop::shortTag() : none, answered ? qr : none)};
        };
    };
    const auto patchOf = [](const QJsonObject& b, const QJsonObject& change) {
        return Attempt{"PATCH", "/rest/v1/invoices?id=eq." + b.value("id").toString(), change};
    };
    const Case cases[] = {
        {"stores a bill waiting for its answer", postOf("pending_upload"), posted, "fbr_status", "pending_upload", true, true, true, true},
        {"stores a bill the authority refused at the sale", postOf("rejected"), posted, "fbr_status", "rejected", true, true, true, true},
        {"stores a bill already accepted with a number", postOf("accepted", true), posted, "fbr_status", "accepted", true, true, false, false},
        {"stores a waiting bill carrying a number", postOf("pending_upload", true), posted, "fbr_status", "pending_upload", true, true, false, false},
        {"records a waiting bill accepted, with its number and QR",
         [&](const QJsonObject& w, auto&) {
             return patchOf(w, {{"fbr_status", "accepted"}, {"fbr_invoice_number", "IRN-" + shop::shortTag()}, {"fbr_qr_code", qr}});
         },
         theWaiting, "fbr_status", "accepted", true, true, false, false},
        {"records a waiting bill refused", [&](const QJsonObject& w, auto&) { return patchOf(w, {{"fbr_status", "rejected"}}); }, theWaiting,
         "fbr_status", "rejected", true, true, false, false},
        {"takes the number off an accepted bill",
         [&](auto&, const QJsonObject& a) { return patchOf(a, {{"fbr_status", "pending_upload"}, {"fbr_invoice_number", QJsonValue::Null}}); },
         theAccepted, "fbr_status", "pending_upload", true, true, false, false},
        // The bill's other columns are edited as ever; the answer stays as it is.
        {"marks a waiting bill unpaid", [&](const QJsonObject& w, auto&) { return patchOf(w, {{"status", "unpaid"}, {"paid_amount", 0.0}}); },
         theWaiting, "status", "unpaid", true, true, true, true},
        {"sends a waiting bill again unchanged",
         [](const QJsonObject& w, auto&) { return Attempt{"POST", "/rest/v1/invoices?on_conflict=id", w, true}; }, theWaiting, "fbr_status",
         "pending_upload", true, true, true, true},
        // As a counter's sync sends an edit of a bill another counter reported: the whole row again.
        {"sends an accepted bill again marked unpaid",
         [](auto&, const QJsonObject& a) {
             QJsonObject edited = a;
             edited.insert("status", "unpaid");
             return Attempt{"POST", "/rest/v1/invoices?on_conflict=id", edited, true};
         },
         theAccepted, "status", "unpaid", true, true, true, true},
    };

    struct Writer {
        const char* who;
        QString token;
        bool Case::*allowed;
    };
    const Writer writers[] = {{"the owner", owner.accessToken, &Case::owner},
                              {"the reporting counter", reporting, &Case::reporting},
                              {"another counter", otherCounter, &Case::other},
                              {"a cashier", cashier, &Case::cashier}};
    for (const Writer& w : writers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.who) + " " + c.name);
            const QJsonObject waiting = stored(bill("pending_upload"));
            const QJsonObject accepted = stored(bill("accepted", "IRN-" + shop::shortTag(), qr));
            const Attempt a = c.attempt(waiting, accepted);
            const QByteArray prefer = a.upsert ? "resolution=merge-duplicates,return=minimal" : "return=minimal";
            const HttpAnswer answer = call(a.method, a.path, a.body, w.token, {{"Prefer", prefer}});
            const bool allowed = c.*(w.allowed);
            EXPECT_EQ(valueOf(c.bill(a, waiting, accepted), c.column) == c.done, allowed)
                << answer.status << " " << answer.body.toStdString();
            EXPECT_EQ(answer.status >= 200 && answer.status < 300, allowed) << answer.body.toStdString();
            if (!allowed) {
                EXPECT_EQ(answer.status, 403) << answer.body.toStdString();
            }
        }
    }
}

TEST_F(FbrStatusRightsTest, ABillNamesTheCounterThatReportedItAndNoOtherCounterRenamesIt)
{
    QString reportingId, otherId;
    const QString reporting = pairedDevice("manager", 4, &reportingId);
    const QString otherCounter = pairedDevice("manager", 4, &otherId);
    harness->sql("UPDATE public.device_sessions SET device_name = 'Front Counter' WHERE id = '" + reportingId + "'");
    harness->sql("UPDATE public.device_sessions SET device_name = 'Back Office' WHERE id = '" + otherId + "'");
    ASSERT_EQ(saveProfile(reporting, {{"pos_id", kPosId}, {"environment", "production"}, {"is_production_authorized", true}}).status, 204);
    const auto patch = [this](const QJsonObject& b, const QJsonObject& change, const QString& token) {
        return call("PATCH", "/rest/v1/invoices?id=eq." + b.value("id").toString(), change, token).status;
    };
    const auto reporter = [this](const QJsonObject& b) { return valueOf(b, "fbr_reported_by") + " / " + valueOf(b, "fbr_reported_by_device"); };

    // The reporting counter names another in its answer: the server writes in the one that sent it.
    const QJsonObject waiting = stored(bill("pending_upload"));
    ASSERT_EQ(patch(waiting,
                    {{"fbr_status", "accepted"}, {"fbr_invoice_number", "IRN-" + shop::shortTag()},
                     {"fbr_reported_by", "Back Office"}, {"fbr_reported_by_device", otherId}},
                    reporting),
              204);
    EXPECT_EQ(reporter(waiting), "Front Counter / " + reportingId);

    // Another counter neither renames the reporter nor names one on a bill of its own.
    EXPECT_EQ(patch(waiting, {{"fbr_reported_by", "Back Office"}, {"fbr_reported_by_device", otherId}}, otherCounter), 403);
    EXPECT_EQ(reporter(waiting), "Front Counter / " + reportingId);
    QJsonObject named = bill("pending_upload");
    named.insert("fbr_reported_by", "Back Office");
    EXPECT_EQ(call("POST", "/rest/v1/invoices", named, otherCounter).status, 403);
    EXPECT_EQ(valueOf(named, "id"), "") << "not stored";

    // Its edit of the reported bill, sent whole with an older name of the reporter, keeps the
    // server's name.
    QJsonObject resent = waiting;
    resent.insert("status", "unpaid");
    resent.insert("fbr_status", "accepted");
    resent.insert("fbr_invoice_number", valueOf(waiting, "fbr_invoice_number"));
    resent.insert("fbr_reported_by", "Windows PC (till)");
    resent.insert("fbr_reported_by_device", reportingId);
    const auto edit = call("POST", "/rest/v1/invoices?on_conflict=id", resent, otherCounter, {{"Prefer", "resolution=merge-duplicates,return=minimal"}});
    EXPECT_EQ(edit.status / 100, 2) << edit.body.toStdString();
    EXPECT_EQ(valueOf(waiting, "status"), "unpaid");
    EXPECT_EQ(reporter(waiting), "Front Counter / " + reportingId);

    // A bill the reporting counter stores already answered names it; one waiting again names no one.
    QJsonObject answered = bill("accepted", "IRN-" + shop::shortTag());
    ASSERT_EQ(call("POST", "/rest/v1/invoices", answered, reporting).status, 201);
    EXPECT_EQ(reporter(answered), "Front Counter / " + reportingId);
    ASSERT_EQ(patch(answered, {{"fbr_status", "pending_upload"}, {"fbr_invoice_number", QJsonValue::Null}}, reporting), 204);
    EXPECT_EQ(reporter(answered), " / ");

    // The owner's PC has no device credential: what it records is kept, with its device row or
    // without one, and another counter renames neither.
    for (const QString& ownersRow : {QStringLiteral("owner-row"), QString()}) {
        SCOPED_TRACE(ownersRow.isEmpty() ? "without a device row" : "with its device row");
        const QJsonObject ownersBill = stored(bill("pending_upload"));
        const QJsonValue row = ownersRow.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(ownersRow);
        ASSERT_EQ(patch(ownersBill,
                        {{"fbr_status", "accepted"}, {"fbr_invoice_number", "IRN-" + shop::shortTag()},
                         {"fbr_reported_by", "Owner PC"}, {"fbr_reported_by_device", row}},
                        owner.accessToken),
                  204);
        EXPECT_EQ(reporter(ownersBill), "Owner PC / " + ownersRow);
        // Under a device row the name follows the row: a stale one sent again changes nothing.
        EXPECT_EQ(patch(ownersBill, {{"fbr_reported_by", "Back Office"}}, otherCounter), ownersRow.isEmpty() ? 403 : 204);
        EXPECT_EQ(reporter(ownersBill), "Owner PC / " + ownersRow);
    }
}

TEST_F(FbrStatusRightsTest, TheProfileNamesEveryCounterThatProvedTheToken)
{
    QString firstId, secondId;
    const QString first = pairedDevice("manager", 4, &firstId);
    const QString second = pairedDevice("manager", 4, &secondId);
    EXPECT_EQ(reportingCounters().toStdString(), "") << "no counter has reported yet";
    EXPECT_FALSE(recordsAcceptance(first));

    ASSERT_EQ(saveProfile(first, {{"pos_id", kPosId}, {"sandbox_tested", true}, {"sandbox_tested_at", "2026-12-19T10:00:00.000"}}).status, 204);
    EXPECT_EQ(reportingCounters().toStdString(), firstId.toStdString()) << "the counter that gave the POS id";

    // A save of a profile the counter held from before, naming itself: it proves nothing.
    ASSERT_EQ(saveProfile(second, {{"ntn", "7654321"}, {"sandbox_tested_at", "2026-12-18T10:00:00.000"},
                                   {"reporting_device_ids", QJsonArray{secondId}}}).status,
              204);
    EXPECT_EQ(reportingCounters().toStdString(), firstId.toStdString());
    EXPECT_TRUE(recordsAcceptance(first));
    EXPECT_FALSE(recordsAcceptance(second));

    // A connection test passed on the second counter: both hold the token now, and a bill either
    // reported is taken.
    ASSERT_EQ(saveProfile(second, {{"sandbox_tested_at", "2026-12-19T11:00:00.000"}}).status, 204);
    EXPECT_EQ(reportingCounters().toStdString(), (firstId + "," + secondId).toStdString());
    EXPECT_TRUE(recordsAcceptance(second));
    EXPECT_TRUE(recordsAcceptance(first));

    // The owner's PC reports by itself, whoever else does.
    ASSERT_EQ(saveProfile(owner.accessToken, {{"environment", "production"}, {"is_production_authorized", true}}).status, 204);
    EXPECT_TRUE(recordsAcceptance(owner.accessToken));
    EXPECT_TRUE(recordsAcceptance(second));

    // A new POS id is a new registration: only the counter that gave it reports under it.
    ASSERT_EQ(saveProfile(second, {{"pos_id", "POS-NEW-2"}}).status, 204);
    EXPECT_EQ(reportingCounters().toStdString(), secondId.toStdString());
    EXPECT_FALSE(recordsAcceptance(first));
}

} // namespace
} // namespace tv::test
