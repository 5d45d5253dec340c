// The referral procedures against the real backend: each acts for the caller only, refuses an
// own code and a second code however the request is made, and pages the caller's history; and
// the referral store on a device where one account follows another.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/services/app_reset_service.h"
#include "features/more/state/referral_notifier.h"
#include "server_fixture.h"
#include "support/backend_app_test.h"

#include <QtCore/QJsonArray>

namespace tv::test {
namespace {

// A profile as the sign-up screen leaves it: a name and nothing of the referral programme.
void giveProfile(BackendHarness& harness, const QString& userId, const QString& name)
{
    // An account that already has a profile keeps it as it is, so a second call does not change
    // the name.
    harness.sql("INSERT INTO public.profiles (id, full_name) VALUES ('" + userId + "', '" + name + "') ON CONFLICT (id) DO NOTHING");
}

// Calls the procedures over HTTP as a signed-in account and reads the tables by SQL, so what was
// stored is checked apart from what the procedure answered.
class ReferralProceduresTest : public ServerTest {
protected:
    // A refusal also comes as status 200, with success false and an error text in the body, so
    // this suits refused codes as well. Calls that must fail as requests go through call()
    // instead, since a status other than 200 fails the test here.
    QJsonObject rpc(const char* name, const QJsonObject& params, const Owner& as)
    {
        const auto a = call("POST", QStringLiteral("/rest/v1/rpc/") + QLatin1String(name), params, as.accessToken);
        EXPECT_EQ(a.status, 200) << name << ": " << a.body.toStdString();
        return a.json().object();
    }
    // giveProfile() writes no code, so the one found here is the backend's doing.
    QString codeOf(const Owner& o)
    {
        const QJsonObject stats = rpc("get_referral_stats", {}, o);
        EXPECT_TRUE(stats.value("success").toBool()) << QJsonDocument(stats).toJson().toStdString();
        return stats.value("referral_code").toString();
    }
    // The sign-in comes first because the profile is stored under the new account's id.
    Owner person(const QString& who, const QString& name)
    {
        Owner o = newOwner(who);
        giveProfile(*harness, o.userId, name);
        return o;
    }
    // Counts by the referred side: 0 means this account has used no code, 1 that it has used one.
    // Codes others took from this account do not show here.
    int referralsOf(const Owner& referred)
    {
        return harness->sql("SELECT count(*) FROM public.referrals WHERE referred_id = '" + referred.userId + "'").toInt();
    }
};

// The accounts are used in a fixed order: Ali tries his own code, Sara takes Ali's, and the
// attempts after that are measured against her single row. Khalid's code is the one that must
// remain unused to the end.
TEST_F(ReferralProceduresTest, ACodeIsAppliedOnceAndNeverOnesOwnWhateverTheRequestSays)
{
    const Owner ali = person("ali", "Ali Raza");
    const Owner sara = person("sara", "Sara Malik");
    const Owner khalid = person("khalid", "Khalid Mehmood");
    const QString aliCode = codeOf(ali);
    const QString khalidCode = codeOf(khalid);
    ASSERT_EQ(aliCode.size(), 6);
    EXPECT_TRUE(aliCode.startsWith("TV"));
    EXPECT_NE(aliCode, khalidCode);
    EXPECT_EQ(codeOf(ali), aliCode) << "a code once given stays";

    // One's own code, typed in lower case: refused and nothing written.
    QJsonObject own = rpc("apply_referral_code", {{"p_code", " " + aliCode.toLower() + " "}}, ali);
    EXPECT_FALSE(own.value("success").toBool());
    // The code went out in lower case with a blank on either side. Being told it is one's own, and
    // not that it is invalid, shows it was recognised in spite of both.
    EXPECT_EQ(own.value("error").toString(), "You cannot use your own referral code");
    EXPECT_EQ(referralsOf(ali), 0);

    QJsonObject first = rpc("apply_referral_code", {{"p_code", aliCode.toLower()}}, sara);
    EXPECT_TRUE(first.value("success").toBool()) << QJsonDocument(first).toJson().toStdString();
    EXPECT_EQ(first.value("message").toString(), "Referral code applied successfully!");
    EXPECT_EQ(referralsOf(sara), 1);
    // One text holds all three columns. In SQL a null joined with || makes the whole text null, so
    // a missing referrer, status or amount fails the comparison too.
    EXPECT_EQ(harness->sql("SELECT referrer_id || '|' || status || '|' || reward_amount FROM public.referrals WHERE referred_id = '" +
                           sara.userId + "'"),
              ali.userId + "|pending|100.00");

    // A second code, asked for directly as a client that believes it never applied one.
    QJsonObject second = rpc("apply_referral_code", {{"p_code", khalidCode}}, sara);
    EXPECT_FALSE(second.value("success").toBool());
    EXPECT_EQ(second.value("error").toString(), "You have already used a referral code");
    // Flags and ids of the client's making are no parameters of the procedure: the call fails.
    for (const QJsonObject& forged : {QJsonObject{{"p_code", khalidCode}, {"has_applied_code", false}},
                                      QJsonObject{{"p_code", khalidCode}, {"p_user_id", khalid.userId}}}) {
        // Made with call(), as rpc() would count the refused status as a failure.
        const auto a = call("POST", "/rest/v1/rpc/apply_referral_code", forged, sara.accessToken);
        EXPECT_NE(a.status, 200) << a.body.toStdString();
        EXPECT_FALSE(a.json().object().value("success").toBool());
    }
    // Three further attempts, one plain and two forged, have left the single row of the first
    // code.
    EXPECT_EQ(referralsOf(sara), 1);
    EXPECT_TRUE(rpc("get_referral_stats", {}, sara).value("has_applied_code").toBool());

    // Nobody applies a code without signing in.
    const auto anonymous = call("POST", "/rest/v1/rpc/apply_referral_code", QJsonObject{{"p_code", khalidCode}});
    EXPECT_NE(anonymous.status, 200);
    // Counted by code, as an anonymous call has no account to look under. Zero also confirms that
    // none of Sara's attempts with Khalid's code was stored.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM public.referrals WHERE referral_code = '" + khalidCode + "'"), "0");

    const QJsonObject unknown = rpc("apply_referral_code", {{"p_code", "NOSUCHCODE"}}, khalid);
    // An unknown code is refused in the body of a 200 answer, like an own or a second one.
    EXPECT_EQ(unknown.value("error").toString(), "Invalid referral code");
    EXPECT_EQ(referralsOf(khalid), 0);
}

TEST_F(ReferralProceduresTest, HistoryAndFiguresAreTheCallersOnly)
{
    const Owner ali = person("ali", "Ali Raza");
    const Owner sara = person("sara", "Sara Malik");
    const Owner khalid = person("khalid", "Khalid Mehmood");
    const Owner nadia = person("nadia", "Nadia Khan");
    // Two separate pairs are set up: Ali with Sara, and Khalid with Nadia. The second exists so
    // that there is something which could leak into Ali's figures.
    ASSERT_TRUE(rpc("apply_referral_code", {{"p_code", codeOf(ali)}}, sara).value("success").toBool());
    ASSERT_TRUE(rpc("apply_referral_code", {{"p_code", codeOf(khalid)}}, nadia).value("success").toBool());
    // Applying a code leaves the referral pending, so the reward is put in by hand.
    harness->sql("UPDATE public.referrals SET status = 'rewarded', rewarded_at = now() WHERE referred_id = '" + sara.userId + "'");
    // Half a rupee more than the referral's reward of 100, so that the earned total and the wallet
    // balance differ below and neither can pass for the other.
    harness->sql("INSERT INTO public.wallet_transactions (user_id, amount, type) VALUES ('" + ali.userId + "', 100.50, 'referral_reward')");

    const QJsonObject page = rpc("get_referral_history", {{"p_limit", 20}, {"p_offset", 0}}, ali);
    ASSERT_TRUE(page.value("success").toBool());
    EXPECT_EQ(page.value("total").toInt(), 1);
    const QJsonArray rows = page.value("referrals").toArray();
    ASSERT_EQ(rows.size(), 1);
    const QJsonObject row = rows.first().toObject();
    EXPECT_EQ(row.value("referred_user_name").toString(), "Sara Malik");
    EXPECT_EQ(row.value("status").toString(), "rewarded");
    EXPECT_FALSE(row.value("rewarded_at").isNull());
    EXPECT_FALSE(row.contains("referred_id")) << "the referred account is named, not identified";

    // Khalid's referral of Nadia never reaches Ali, whatever the page asked for.
    for (const int offset : {0, 1, -5}) {
        // The offsets are the first row, one past Ali's only row, and a negative one. rpc()
        // expects status 200 for each, so even -5 has to be answered and not merely fail.
        const QJsonObject other = rpc("get_referral_history", {{"p_limit", 500}, {"p_offset", offset}}, ali);
        for (const QJsonValue& r : other.value("referrals").toArray())
            EXPECT_NE(r.toObject().value("referred_user_name").toString(), "Nadia Khan") << offset;
    }
    // Nadia does stand in a referral, but as the referred side; the total counts those an account
    // has brought in.
    EXPECT_EQ(rpc("get_referral_history", {{"p_limit", 20}, {"p_offset", 0}}, nadia).value("total").toInt(), 0)
        << "the referred account sees no history of its referrer";

    const QJsonObject stats = rpc("get_referral_stats", {}, ali);
    EXPECT_EQ(stats.value("total_referrals").toInt(), 1);
    EXPECT_EQ(stats.value("rewarded_referrals").toInt(), 1);
    // Marked rewarded, Ali's one referral has moved from one count to the other: 1 in total, 1
    // rewarded, 0 pending.
    EXPECT_EQ(stats.value("pending_referrals").toInt(), 0);
    EXPECT_DOUBLE_EQ(stats.value("total_earned").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(stats.value("wallet_balance").toDouble(), 100.5);
    // Having one's own code used by others is not the same as having applied one.
    EXPECT_FALSE(stats.value("has_applied_code").toBool());
    // Khalid's referral is still pending and no credit was written for him, so anything above zero
    // would be somebody else's money.
    EXPECT_DOUBLE_EQ(rpc("get_referral_stats", {}, khalid).value("wallet_balance").toDouble(), 0.0);
}

// The store on a device, against the same backend.
class ReferralStoreBackendTest : public BackendAppTest {
protected:
    // A fatal failure or a skip in the base's set-up returns from that function only, so this one
    // runs on and has to stop by itself when there is no harness to connect to.
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        connectClient();
    }
    // Leaves the account signed in on the device and answers its id. The id is known only from the
    // session, so the profile is written after the sign-in and anything reacting to the sign-in
    // itself runs before there is one.
    QString signInWithProfile(const QString& who, const QString& name)
    {
        signInByCode(uniqueEmail(who));
        const QString id = BackendClient::instance().auth().session()->user.id;
        giveProfile(*harness, id, name);
        return id;
    }
    // A channel still wanted by somebody (a left one may wait for its deferred deletion).
    static bool hasChannel(const QString& name)
    {
        settle();
        // Looks among the realtime client's child objects, where a channel that was left can still
        // be found until it is deleted; isWanted() leaves such a one out.
        for (const RealtimeChannel* c : BackendClient::instance().realtime().findChildren<RealtimeChannel*>())
            if (c->name() == name && c->isWanted())
                return true;
        return false;
    }
    // Stricter than hasChannel(): a channel that exists but is still waiting for its join does not
    // count.
    static bool joined(const QString& name)
    {
        for (const RealtimeChannel* c : BackendClient::instance().realtime().findChildren<RealtimeChannel*>())
            if (c->name() == name && c->isJoined())
                return true;
        return false;
    }
};

TEST_F(ReferralStoreBackendTest, HistoryComesInPagesOfTwenty)
{
    const QString ali = signInWithProfile("ali", "Ali Raza");
    // Row n is n hours old, so the 45 rows have distinct times and their order by age is settled.
    // The referred ids are random, as no such accounts are needed for paging.
    harness->sql("INSERT INTO public.referrals (referrer_id, referred_id, status, reward_amount, created_at) "
                 "SELECT '" + ali + "', gen_random_uuid()::text, 'pending', 100, now() - n * interval '1 hour' FROM generate_series(1, 45) n");
    auto& store = more::referralProvider();
    // Each load appends the next page: 20, then 20 more, then the 5 that are left. The total is 45
    // from the first page on.
    for (const int expected : {20, 40, 45}) {
        run(store.loadHistory());
        EXPECT_EQ(store.state().history.size(), expected);
        EXPECT_EQ(store.state().historyTotal, 45);
    }
    const QString newest = store.state().history.first().id;
    const QString oldest = store.state().history.last().id;
    int changes = 0;
    // Connected only after the three loads, so the count covers the further load alone.
    QObject::connect(&store, &Notifier::changed, [&changes] { ++changes; });
    run(store.loadHistory());
    EXPECT_EQ(changes, 0) << "all 45 are loaded: a further page asks nothing";
    EXPECT_EQ(store.state().history.size(), 45);

    // With true the history starts over: the 45 rows give way to the first 20.
    run(store.loadHistory(true));
    EXPECT_EQ(store.state().history.size(), 20);
    EXPECT_EQ(store.state().history.first().id, newest);
    QStringList ids;
    for (const auto& r : store.state().history)
        ids << r.id;
    // The 45th row lies beyond a first page of 20, so finding it here would mean that old rows
    // were kept.
    EXPECT_FALSE(ids.contains(oldest));
}

// Both accounts use the one store that referralProvider() hands out, so whatever it fails to drop
// at the change of account would show up as Sara's.
TEST_F(ReferralStoreBackendTest, TheNextAccountOnTheDeviceStartsEmptyAndTheFirstOnesChannelsClose)
{
    const QString ali = signInWithProfile("ali", "Ali Raza");
    auto& store = more::referralProvider();
    run(store.loadReferralData());
    ASSERT_TRUE(store.state().myReferralCode.has_value());
    // Copied out now, because the store's own value is gone once Sara signs in.
    const QString aliCode = *store.state().myReferralCode;
    harness->sql("INSERT INTO public.wallet_transactions (user_id, amount, type) VALUES ('" + ali + "', 300, 'referral_reward')");
    // Waits for the join so that the next credit is written while the channel is already
    // listening.
    ASSERT_TRUE(waitUntil([&] { return joined("wallet_realtime_" + ali); }));
    EXPECT_EQ(store.channelNames(), (QStringList{"referrals_realtime_" + ali, "wallet_realtime_" + ali}));

    // A wallet credit for Ali reaches his figures live.
    harness->sql("INSERT INTO public.wallet_transactions (user_id, amount, type) VALUES ('" + ali + "', 100, 'referral_reward')");
    // The first credit was written after the load and the second after the join. The balance must
    // come to 300 + 100 = 400, so it has to take in both.
    EXPECT_TRUE(waitUntil([&] { return store.state().walletBalance == Money::fromRupees(400); }))
        << store.state().walletBalance.paisas();

    // Sara signs in on the same device without Ali signing out first.
    const QString sara = signInWithProfile("sara", "Sara Malik");
    // Nothing is loaded between the sign-in and these checks, so the change of account itself must
    // have emptied the store.
    EXPECT_FALSE(store.state().myReferralCode.has_value());
    EXPECT_EQ(store.state().walletBalance, Money());
    EXPECT_FALSE(store.state().hasLoaded);
    EXPECT_TRUE(store.state().history.isEmpty());
    EXPECT_TRUE(store.channelNames().isEmpty());
    // The store's list of names is expected to be empty at once, while the channels behind it may
    // take a moment to close, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return !hasChannel("referrals_realtime_" + ali) && !hasChannel("wallet_realtime_" + ali); }));

    run(store.loadReferralData());
    ASSERT_TRUE(store.state().myReferralCode.has_value());
    // Loaded again, the store must show Sara's own code, and a balance of zero as no credit was
    // written for her.
    EXPECT_NE(*store.state().myReferralCode, aliCode);
    EXPECT_EQ(store.state().walletBalance, Money());
    // Besides trying the store's own way of applying a code, this gives Sara an applied code,
    // which the sign-out below then has to clear.
    EXPECT_TRUE(run(store.applyCode(aliCode.toLower())));

    // Signing out empties it again.
    context().service<AppResetService>().clearAllAppData();
    EXPECT_FALSE(store.state().myReferralCode.has_value());
    EXPECT_FALSE(store.state().hasAppliedCode);
    // Sara's channels are looked for by her id, as Ali's were already found closed.
    EXPECT_TRUE(waitUntil([&] { return !hasChannel("referrals_realtime_" + sara) && !hasChannel("wallet_realtime_" + sara); }));
}

} // namespace
} // namespace tv::test
