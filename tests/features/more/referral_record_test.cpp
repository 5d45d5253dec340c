// Reading the backend's referral answers: the defaults of missing keys, amounts to the paisa, and
// a date that is not ISO-8601 failing the record rather than showing a made-up time; and the
// service's answers when the backend cannot be reached.
#include "core/backend/backend_client.h"
#include "features/more/models/referral_record.h"
#include "features/more/services/referral_service.h"
#include "support/test_app.h"

#include <QtCore/QJsonObject>

namespace tv::more {
namespace {

using namespace test;

// A fixed UTC moment handed to fromJson as the current time. A record without created_at must
// carry exactly this value, so the default can be compared for equality without reading the real
// clock.
const QDateTime kNow = QDateTime(QDate(2025, 3, 14), QTime(9, 30), Qt::UTC);

TEST(ReferralRecordTest, MissingKeysTakeTheirDefaults)
{
    // One key is present but null and the others are absent, so both forms have to lead to the
    // default.
    const auto r = ReferralRecord::fromJson(QJsonObject{{"id", "r1"}, {"referred_user_name", QJsonValue::Null}}, kNow);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->referredUserName, "User");
    EXPECT_EQ(r->status, "pending");
    EXPECT_EQ(r->statusLabel(), "Pending");
    EXPECT_EQ(r->rewardAmount, Money::fromRupees(100));
    EXPECT_EQ(r->createdAt, kNow);
    // Unlike createdAt, these two dates have no fallback to kNow: absent keys leave them empty.
    // The one check covers both, since the expression is false only when neither is set.
    EXPECT_FALSE(r->qualifiedAt || r->rewardedAt);
}

TEST(ReferralRecordTest, StatusesReadAsLabelsAndUnknownOnesAsTheyCame)
{
    // The last pair is a status with no label of its own, so its stored text comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {{"qualified", "Qualified"}, {"rewarded", "Rewarded"}, {"cancelled", "Cancelled"},
                                                         {"rejected", "Rejected"},   {"on_hold", "on_hold"}};
    for (const auto& [stored, label] : cases) {
        const auto r = ReferralRecord::fromJson(QJsonObject{{"status", stored}}, kNow);
        ASSERT_TRUE(r) << stored;
        EXPECT_EQ(r->statusLabel(), QString::fromLatin1(label)) << stored;
    }
}

TEST(ReferralRecordTest, AnUnreadableDateOrAmountFailsTheRecord)
{
    // Receives the key that failed the record. The string is reused across calls, so the second
    // comparison also shows that a later failure replaces the earlier name.
    QString failed;
    EXPECT_FALSE(ReferralRecord::fromJson(QJsonObject{{"created_at", "yesterday"}}, kNow, &failed));
    EXPECT_EQ(failed, "created_at");
    // An optional date may be missing, but a present value that is no date still fails the whole
    // record.
    EXPECT_FALSE(ReferralRecord::fromJson(QJsonObject{{"rewarded_at", 12}}, kNow, &failed));
    EXPECT_EQ(failed, "rewarded_at");
    EXPECT_FALSE(ReferralRecord::fromJson(QJsonObject{{"reward_amount", "lots"}}, kNow, &failed));

    // The fraction .123456 is cut to 123 ms, the precision of QTime. The amount, 99.995 rupees, is
    // 9999.5 paisas and has to come out as 10000, so a half paisa is not dropped.
    const auto r = ReferralRecord::fromJson(QJsonObject{{"created_at", "2025-03-01T08:15:00.123456+00:00"}, {"reward_amount", 99.995}}, kNow);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->createdAt, QDateTime(QDate(2025, 3, 1), QTime(8, 15, 0, 123), Qt::UTC));
    EXPECT_EQ(r->rewardAmount, Money::fromPaisas(10000));
}

TEST(ReferralRecordTest, StatsDropFractionsOfCountsAndKeepPaisas)
{
    // The count 4.7 must become 4, not 5, while 250.5 rupees must keep its half rupee as 25050
    // paisas.
    const auto s = ReferralStats::fromJson(QJsonObject{{"total_referrals", 4.7}, {"wallet_balance", 250.5}, {"total_earned", 200},
                                                       {"has_applied_code", true}, {"referral_code", "TV9X3M"}});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->totalReferrals, 4);
    EXPECT_EQ(s->walletBalance, Money::fromPaisas(25050));
    EXPECT_EQ(s->totalEarned, Money::fromRupees(200));
    EXPECT_TRUE(s->hasAppliedCode);
    EXPECT_EQ(s->referralCode, "TV9X3M");
    // A text in place of the boolean fails the stats as a whole instead of reading as false.
    EXPECT_FALSE(ReferralStats::fromJson(QJsonObject{{"has_applied_code", "yes"}}));
}

class ReferralServiceOfflineTest : public AppTest {};

TEST_F(ReferralServiceOfflineTest, WithoutABackendEveryCallAnswersItsNeutralValue)
{
    ReferralService service(context().service<BackendClient>());
    EXPECT_FALSE(run(service.getReferralStats()));
    const ReferralHistoryPage page = run(service.getReferralHistory(0));
    EXPECT_TRUE(page.records.isEmpty());
    EXPECT_EQ(page.total, 0);
    // The error is compared word for word below, so rewording the service's message means changing
    // this test too.
    const ReferralApplyAnswer answer = run(service.applyReferralCode(QStringLiteral("tv9x3m")));
    EXPECT_FALSE(answer.success);
    EXPECT_EQ(answer.error, QStringLiteral("Network error. Please try again."));
    EXPECT_FALSE(run(service.getMyReferralCode())) << "nobody is signed in";
}

} // namespace
} // namespace tv::more
