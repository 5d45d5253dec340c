// The shop server's claims on bills posted to the tax authority: one reporting counter posts a
// bill at a time, a post that never left is handed back, an answered one is never posted again
// (its answer comes by sync), and a bill whose post was begun and never answered is never claimed
// for a second post.
#include "device_credential_fixture.h"
#include "shop_rows.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tv::test {
namespace {

namespace shop = shop_rows;

class FbrPostClaimsTest : public DeviceCredentialFixture {
protected:
    void SetUp() override
    {
        DeviceCredentialFixture::SetUp();
        if (!harness)
            return;
        QJsonObject profile = shop::settings("fbr_settings", owner.businessId);
        profile.insert("ntn", "1234567");
        ASSERT_EQ(call("POST", "/rest/v1/fbr_settings", profile, owner.accessToken).status, 201);
    }
    // The counter's claim on the bill: "claimed", "busy" or "posted"; the HTTP status when refused.
    QString claim(const QString& token, const QString& bill, const QString& business = {}, const QString& pc = {}) const
    {
        const auto a = call("POST", "/rest/v1/rpc/claim_fbr_post",
                            QJsonObject{{"p_business_id", business.isEmpty() ? owner.businessId : business}, {"p_invoice_id", bill}, {"p_pc", pc}},
                            token);
        if (a.status != 200)
            return QString::number(a.status);
        return QJsonDocument::fromJson("[" + a.body + "]").array().first().toString();
    }
    int settle(const QString& token, const QString& bill, const QString& outcome) const
    {
        return call("POST", "/rest/v1/rpc/settle_fbr_post",
                    QJsonObject{{"p_business_id", owner.businessId}, {"p_invoice_id", bill}, {"p_outcome", outcome}}, token)
            .status;
    }
    // A counter that proved the token there (its POS id given on it).
    QString reportingCounter(const QString& posId)
    {
        const QString token = pairedDevice("manager", 4);
        const auto saved = call("PATCH", "/rest/v1/fbr_settings?business_id=eq." + owner.businessId,
                                QJsonObject{{"pos_id", posId}, {"sandbox_tested_at", "2026-12-19T1" + posId.right(1) + ":00:00.000"}}, token);
        EXPECT_EQ(saved.status, 204) << saved.body.toStdString();
        return token;
    }
};

TEST_F(FbrPostClaimsTest, OneCounterPostsABillAndALostAnswerIsNeverPostedAgain)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString first = reportingCounter("100481");
    const QString second = pairedDevice("manager", 4);
    // The second proves the token too, under the same POS id.
    ASSERT_EQ(call("PATCH", "/rest/v1/fbr_settings?business_id=eq." + owner.businessId,
                   QJsonObject{{"sandbox_tested_at", "2026-12-19T23:00:00.000"}}, second)
                  .status,
              204);

    const QString lost = shop::newId();
    EXPECT_EQ(claim(first, lost), "claimed");
    EXPECT_EQ(claim(second, lost), "busy") << "another counter holds the claim";
    EXPECT_EQ(claim(first, lost), "posted") << "the same counter asking again has a post begun";
    // The answer was lost: the post stays counted, whoever asks, once the claim ends.
    EXPECT_EQ(settle(first, lost, "lost"), 200);
    EXPECT_EQ(claim(second, lost), "posted");
    EXPECT_EQ(claim(owner.accessToken, lost), "posted");

    // A post that never left the PC is handed back; then any reporting counter may post it.
    const QString unsent = shop::newId();
    EXPECT_EQ(claim(first, unsent), "claimed");
    EXPECT_EQ(settle(second, unsent, "unsent"), 200);
    EXPECT_EQ(claim(second, unsent), "busy") << "only the claimant hands its claim back";
    EXPECT_EQ(settle(first, unsent, "unsent"), 200);
    EXPECT_EQ(claim(second, unsent), "claimed");
    // Answered: the other counters wait for the answer on the bill, and never post it.
    EXPECT_EQ(settle(second, unsent, "answered"), 200);
    EXPECT_EQ(claim(first, unsent), "answered");
    EXPECT_EQ(claim(second, unsent), "answered");
    EXPECT_EQ(settle(second, unsent, "maybe"), 400);

    // The owner's own PCs carry no device row: each is told apart by the id it gives.
    const QString shared = shop::newId();
    EXPECT_EQ(claim(owner.accessToken, shared, {}, "pc-till-1"), "claimed");
    EXPECT_EQ(claim(owner.accessToken, shared, {}, "pc-till-2"), "busy");
    EXPECT_EQ(claim(first, shared), "busy");
    EXPECT_EQ(claim(owner.accessToken, shared, {}, "pc-till-1"), "posted");
}

TEST_F(FbrPostClaimsTest, OnlyAReportingCounterOfTheBusinessClaims)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    const QString reporting = reportingCounter("100482");
    const QString other = pairedDevice("manager", 4);
    const QString cashier = pairedDevice("cashier", 5);
    const Owner stranger = newOwner("Bilal");
    const QString bill = shop::newId();
    EXPECT_EQ(claim(other, bill), "403") << "a counter that never proved the token";
    EXPECT_EQ(claim(cashier, bill), "403");
    EXPECT_EQ(claim(stranger.accessToken, bill), "403") << "another shop";
    EXPECT_EQ(claim(stranger.accessToken, bill, stranger.businessId), "claimed") << "its own shop's bill id is its own";
    EXPECT_EQ(claim(reporting, bill), "403") << "a bill id another shop claimed is not taken over";
    EXPECT_EQ(claim(reporting, shop::newId()), "claimed");
    EXPECT_EQ(claim(reporting, "  "), "400");
}

} // namespace
} // namespace tv::test
