// The operator role against the real backend: what only an operator's session may read and write,
// each case tried by a shop owner's session and by an operator's over HTTP; who reads a selective
// push row; and the console's sign-in counts per account and device.
#include "server_fixture.h"

#include <QtCore/QJsonArray>

#include <functional>

namespace tv::test {
namespace {

// Returns the text with its outer quotes, so callers join it into a statement as it is: O'Hara
// becomes 'O''Hara'.
QString quoted(const QString& s)
{
    QString q = s;
    q.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Ten digits of a mobile number no other test's profile holds (one account per number).
QString freshMobileTail()
{
    // The remainder is below 1000000000 and is padded with zeros to nine digits, so the result is
    // ten digits long whatever the UUID: 42 gives "3000000042". Callers put the leading "0" before
    // it.
    return QStringLiteral("3%1").arg(QUuid::createUuid().data1 % 1000000000u, 9, 10, QLatin1Char('0'));
}

// Accounts come from newOwner and get the operator role through the harness, so an operator and a
// shop owner differ only in that grant. Requests go over HTTP with an account's access token,
// while scenes are set up and results checked by SQL straight in the database, where the rights
// under test do not apply. The rpc helper also checks the status, so a call meant to be refused
// must pass the status it expects.
class OperatorRoleTest : public ServerTest {
public:
    // The cases below make their requests through the fixture they are handed.
    using ServerTest::call;

protected:
    Owner operatorAccount(const QString& who)
    {
        Owner o = newOwner(who);
        // The token in the returned Owner was issued before the grant, so the tests that use it
        // also rely on the role being looked up at each request.
        EXPECT_TRUE(harness->grantOperator(o.userId));
        return o;
    }
    // An account with a profile carrying the number, as sign-up leaves it.
    Owner merchant(const QString& who, const QString& mobile)
    {
        Owner o = newOwner(who);
        // An account may already have a profile row, in which case only its number is replaced.
        harness->sql("INSERT INTO public.profiles (id, full_name, mobile_number) VALUES ('" + o.userId + "', " + quoted(who) + ", " +
                     quoted(mobile) + ") ON CONFLICT (id) DO UPDATE SET mobile_number = EXCLUDED.mobile_number");
        // The number must be stored exactly as given, dashes included, because the push row test
        // depends on a number written with one.
        EXPECT_EQ(harness->sql("SELECT mobile_number FROM public.profiles WHERE id = '" + o.userId + "'"), mobile);
        return o;
    }
    QJsonObject rpc(const char* name, const QJsonObject& params, const Owner& as, int status = 200)
    {
        const auto a = call("POST", QStringLiteral("/rest/v1/rpc/") + QLatin1String(name), params, as.accessToken);
        EXPECT_EQ(a.status, status) << name << ": " << a.body.toStdString();
        // A body that is not a JSON object gives an empty object here, so fields read from it fall
        // back to 0 or false.
        return a.json().object();
    }
};

// What each console action needs to find, made afresh for every try.
struct RightsScene {
    Owner other;           // a merchant the console acts on
    QString configRowId;   // the configuration row as it stood
    QString marker;        // text a write leaves behind
};

// One row of the rights table. The test runs it once for each session and expects true for the
// operator and false for the shop owner.
struct RightsCase {
    const char* action;
    // Makes the request as `as`; answers whether the backend carried it out, read off the database
    // or off what came back, never off the status alone.
    std::function<bool(OperatorRoleTest&, BackendHarness&, const Owner& as, const RightsScene&)> tried;
};

TEST_F(OperatorRoleTest, OnlyAnOperatorsSessionReadsEveryMerchantAndWritesTheConsolesRows)
{
    const QList<RightsCase> cases{
        {"write the configuration row",
         [](OperatorRoleTest& t, BackendHarness& h, const Owner& as, const RightsScene& s) {
             // The status of the request is dropped on purpose: a PATCH that matches no row the
             // session may change can still answer with success, so the stored body decides.
             t.call("PATCH", "/rest/v1/admin_notifications?id=eq." + s.configRowId,
                    QJsonObject{{"body", s.marker}, {"extra_data", QJsonObject{{"maintenance_mode", true}}}}, as.accessToken);
             const bool updated = h.sql("SELECT body FROM public.admin_notifications WHERE id = '" + s.configRowId + "'") == s.marker;
             t.call("POST", "/rest/v1/admin_notifications",
                    QJsonObject{{"title", "TALVORO_GLOBAL_CONFIG"}, {"body", s.marker}, {"target_type", "system_config"},
                                {"extra_data", QJsonObject()}, {"sent_by", "Super Admin"}},
                    as.accessToken);
             // Two rows carry the marker only when both the patched row and the new one do. The
             // scene clears out older configuration rows and uses a new marker, so nothing else
             // can add to the count.
             const bool inserted =
                 h.sql("SELECT count(*) FROM public.admin_notifications WHERE target_type = 'system_config' AND body = " + quoted(s.marker)) == "2";
             EXPECT_EQ(updated, inserted) << "update and insert of the configuration row go together";
             return updated && inserted;
         }},
        {"write admin_config",
         [](OperatorRoleTest& t, BackendHarness& h, const Owner& as, const RightsScene& s) {
             // With on_conflict and merge-duplicates the POST updates the row with the id
             // "global", which the scene has already put there.
             t.call("POST", "/rest/v1/admin_config?on_conflict=id",
                    QJsonObject{{"id", "global"}, {"maintenance_mode", true}, {"broadcast_message", s.marker}}, as.accessToken,
                    {{"Prefer", "resolution=merge-duplicates"}});
             return h.sql("SELECT broadcast_message FROM public.admin_config WHERE id = 'global'") == s.marker;
         }},
        {"insert a push row",
         [](OperatorRoleTest& t, BackendHarness& h, const Owner& as, const RightsScene& s) {
             t.call("POST", "/rest/v1/admin_notifications",
                    QJsonObject{{"title", "Eid offer"}, {"body", s.marker}, {"target_type", "selective"},
                                {"target_users", QJsonArray{s.other.userId}}, {"recipient_count", 1}, {"status", "Sent"},
                                {"sent_by", "Mobile Admin"}},
                    as.accessToken);
             // The marker is new for every try, so the one row counted can only come from this
             // request.
             return h.sql("SELECT count(*) FROM public.admin_notifications WHERE body = " + quoted(s.marker)) == "1";
         }},
        {"read every profile",
         [](OperatorRoleTest& t, BackendHarness&, const Owner& as, const RightsScene& s) {
             // The request has no filter, and a shop owner may well get a list back, so what
             // counts is whether the merchant's row is in it.
             const auto a = t.call("GET", "/rest/v1/profiles?select=id,mobile_number", {}, as.accessToken);
             bool seen = false;
             for (const QJsonValue& r : a.json().array())
                 seen = seen || r.toObject().value("id").toString() == s.other.userId;
             return seen;
         }},
        {"read another's device tokens",
         [](OperatorRoleTest& t, BackendHarness&, const Owner& as, const RightsScene& s) {
             // Rows a session may not see are left out rather than reported as an error, and an
             // error body is no array either, so both end as an empty list. The scene has stored
             // one token, so the list is not empty for a session that may read it.
             const auto a = t.call("GET", "/rest/v1/user_device_tokens?select=device_token,is_active&user_id=eq." + s.other.userId, {},
                                   as.accessToken);
             return !a.json().array().isEmpty();
         }},
        {"read another's referrals",
         [](OperatorRoleTest& t, BackendHarness&, const Owner& as, const RightsScene& s) {
             // The scene fills referrer_id while this request filters by referrer_user_id, so the
             // operator finds the row only if the backend keeps the two in step.
             const auto a = t.call("GET", "/rest/v1/referrals?select=id,referrer_user_id&referrer_user_id=eq." + s.other.userId, {},
                                   as.accessToken);
             return !a.json().array().isEmpty();
         }},
        {"lift a block",
         [](OperatorRoleTest& t, BackendHarness& h, const Owner& as, const RightsScene& s) {
             t.call("PATCH", "/rest/v1/profiles?id=eq." + s.other.userId, QJsonObject{{"is_blocked", false}}, as.accessToken);
             // The scene blocks the merchant first, so "f" can only be the result of this request.
             return h.sql("SELECT is_blocked FROM public.profiles WHERE id = '" + s.other.userId + "'") == "f";
         }},
    };

    const Owner shop = newOwner("shop");
    const Owner op = operatorAccount("operator");
    for (const RightsCase& c : cases) {
        // The scene is built anew for each session, so what the shop owner's try left behind
        // cannot help or hinder the operator's.
        for (const Owner* as : {&shop, &op}) {
            const bool isOperator = as == &op;
            SCOPED_TRACE(std::string(c.action) + (isOperator ? " as the operator" : " as a shop owner"));
            RightsScene scene;
            scene.other = merchant("merchant", "0" + freshMobileTail());
            scene.marker = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Gives the "lift a block" case a block to lift.
            harness->sql("UPDATE public.profiles SET is_blocked = true, blocked_at = now() WHERE id = '" + scene.other.userId + "'");
            harness->sql("INSERT INTO public.user_device_tokens (user_id, device_token, platform) VALUES ('" + scene.other.userId +
                         "', 'token-" + scene.marker + "', 'android')");
            harness->sql("INSERT INTO public.referrals (referrer_id, referred_id, status) VALUES ('" + scene.other.userId + "', '" +
                         QUuid::createUuid().toString(QUuid::WithoutBraces) + "', 'pending')");
            // The configuration case counts rows of this type, so any left by other tests or
            // earlier tries must go first.
            harness->sql("DELETE FROM public.admin_notifications WHERE target_type = 'system_config'");
            scene.configRowId = harness->sql(
                "INSERT INTO public.admin_notifications (title, body, target_type, extra_data, sent_by) "
                "VALUES ('TALVORO_GLOBAL_CONFIG', '{}', 'system_config', '{}', 'Super Admin') RETURNING id");
            // Puts the row back to known values, whether or not it exists, so a try starts without
            // the text of the one before.
            harness->sql("INSERT INTO public.admin_config (id, maintenance_mode, broadcast_message) VALUES ('global', false, 'before') "
                         "ON CONFLICT (id) DO UPDATE SET maintenance_mode = false, broadcast_message = 'before'");
            EXPECT_EQ(c.tried(*this, *harness, *as, scene), isOperator);
        }
    }
}

TEST_F(OperatorRoleTest, AnOperatorChangesOnlyTheBlockOfAnotherAccountsProfile)
{
    const Owner op = operatorAccount("operator");
    const QString mobile = "0" + freshMobileTail();
    const Owner other = merchant("merchant", mobile);
    // Joins the four values into one line, such as "merchant|03000000042|t|t", so a single
    // comparison also shows that no other of these columns moved. The last value tells only
    // whether a block time is set.
    const auto profileOf = [&] {
        return harness->sql("SELECT concat_ws('|', full_name, mobile_number, is_blocked, blocked_at IS NOT NULL) FROM public.profiles WHERE id = '" +
                            other.userId + "'");
    };
    // Blocking stamps the time; the other columns of the request are refused, and with them the block.
    auto a = call("PATCH", "/rest/v1/profiles?id=eq." + other.userId, QJsonObject{{"is_blocked", true}}, op.accessToken);
    EXPECT_LT(a.status, 300) << a.body.toStdString();
    // The request did not send blocked_at, yet the last value is "t": the backend filled it in.
    EXPECT_EQ(profileOf(), "merchant|" + mobile + "|t|t");
    // The first request mixes a permitted column with a refused one. The block staying at "t"
    // afterwards shows that a request is refused whole and not carried out in part.
    for (const QJsonObject& more : {QJsonObject{{"is_blocked", false}, {"full_name", "Renamed"}},
                                    QJsonObject{{"mobile_number", "03119999999"}}, QJsonObject{{"referral_code", "TVXXXX"}}}) {
        a = call("PATCH", "/rest/v1/profiles?id=eq." + other.userId, more, op.accessToken);
        EXPECT_EQ(a.status, 403) << QJsonDocument(more).toJson().toStdString() << a.body.toStdString();
        EXPECT_EQ(profileOf(), "merchant|" + mobile + "|t|t");
    }
    a = call("PATCH", "/rest/v1/profiles?id=eq." + other.userId, QJsonObject{{"is_blocked", false}}, op.accessToken);
    EXPECT_LT(a.status, 300) << a.body.toStdString();
    // Lifting the block also clears its time, so both flags turn to "f".
    EXPECT_EQ(profileOf(), "merchant|" + mobile + "|f|f");
    // An operator's new profile rows are still only its own.
    a = call("POST", "/rest/v1/profiles", QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces)}, {"full_name", "Ghost"}},
             op.accessToken);
    // The new row's id is a random UUID that belongs to no account, so it is not the operator's
    // own.
    EXPECT_GE(a.status, 400);
    // A revoked operator is a shop owner again at once.
    ASSERT_TRUE(harness->revokeOperator(op.userId));
    // The answer is not checked, since a PATCH that finds no row it may change need not fail. The
    // stored profile shows whether it had an effect.
    call("PATCH", "/rest/v1/profiles?id=eq." + other.userId, QJsonObject{{"is_blocked", true}}, op.accessToken);
    EXPECT_EQ(profileOf(), "merchant|" + mobile + "|f|f");
    // The same token read this profile's owner as an operator would before the revoke; now the row
    // is left out of the list.
    EXPECT_TRUE(rows("/rest/v1/profiles?select=id&id=eq." + other.userId, op.accessToken).isEmpty());
}

TEST_F(OperatorRoleTest, ASelectivePushRowReachesOnlyOperatorsAndTheAccountsItNames)
{
    const QString tail = freshMobileTail();
    // For the tail "3001234567" the stored number is "0300-1234567". The targets below write it
    // without the dash, so the match has to go by digits.
    const Owner named = merchant("named", "0" + tail.left(3) + "-" + tail.mid(3));
    // Only the last digit differs, moved up by one and wrapping from 9 to 0: "3001234567" becomes
    // "3001234568". A comparison that looked at part of the number would take it for the same.
    const QString otherTail = tail.left(9) + QString::number((tail.right(1).toInt() + 1) % 10);
    const Owner stranger = merchant("stranger", "0" + freshMobileTail());
    const Owner op = operatorAccount("operator");
    // The tag is the body of every row written here, so the query by body sees these rows and no
    // others.
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(8);
    // How each row names its recipients; whether it names `named`.
    struct Target {
        const char* how;
        // This and extraData are pieces of SQL put into the statement as they stand: either a
        // quoted JSON text or the bare word NULL, with ::jsonb added after it.
        QString targetUsers;
        QString extraData;
        bool namesIt;
    };
    // The phone targets write one number in four ways, and the id with spaces around it must still
    // match. The last two hold the named account's real id or number in the wrong JSON shape, a
    // string for a list and a list for an object. They must name nobody, and must not make the
    // whole read fail either.
    const QList<Target> targets{
        {"by user id", "'[\"" + named.userId + "\"]'", "NULL", true},
        {"by digits", "'[\"0" + tail + "\"]'", "NULL", true},
        {"by last ten digits", "'[\"" + tail + "\"]'", "NULL", true},
        {"by +92", "'[\"+92" + tail + "\"]'", "NULL", true},
        {"by 92", "'[]'", "'{\"target_phones\": [\"92" + tail + "\"]}'", true},
        {"by business id", "NULL", "'{\"all_target_identifiers\": [\"" + named.businessId + "\"]}'", true},
        {"in target_user_ids", "NULL", "'{\"target_user_ids\": [\" " + named.userId + " \"]}'", true},
        {"another number", "'[\"0" + otherTail + "\"]'", "NULL", false},
        {"nobody", "'[]'", "'{}'", false},
        {"a list that is no list", "'\"" + named.userId + "\"'", "'{\"target_phones\": \"0" + tail + "\"}'", false},
        {"extra data that is no object", "NULL", "'[\"" + named.userId + "\"]'", false},
    };
    // Each row's title is the way it names its recipient, so a failed comparison of titles shows
    // which way went wrong.
    for (const Target& t : targets)
        harness->sql("INSERT INTO public.admin_notifications (title, body, target_type, target_users, extra_data) VALUES (" +
                     quoted(QString::fromLatin1(t.how)) + ", " + quoted(tag) + ", 'selective', " + t.targetUsers + "::jsonb, " + t.extraData +
                     "::jsonb)");
    // Neither row names anyone: one is addressed to all and the other has no target type, and both
    // must be readable by every account.
    harness->sql("INSERT INTO public.admin_notifications (title, body, target_type) VALUES ('to everyone', " + quoted(tag) + ", 'all'), "
                 "('older row', " + quoted(tag) + ", NULL)");
    const auto titlesFor = [&](const Owner& as) {
        QStringList titles;
        for (const QJsonValue& r : rows("/rest/v1/admin_notifications?select=title&body=eq." + tag, as.accessToken))
            titles << r.toObject().value("title").toString();
        // The request asks for no order, so the titles are sorted before they are compared.
        titles.sort();
        return titles;
    };
    // Every account's list starts with the two open rows. The loop adds each target to the
    // operator's list and only those that name the account to its own.
    QStringList forNamed{"to everyone", "older row"};
    QStringList all = forNamed;
    for (const Target& t : targets) {
        all << QString::fromLatin1(t.how);
        if (t.namesIt)
            forNamed << QString::fromLatin1(t.how);
    }
    forNamed.sort();
    all.sort();
    EXPECT_EQ(titlesFor(named), forNamed);
    EXPECT_EQ(titlesFor(stranger), (QStringList{"older row", "to everyone"}));
    // The operator also sees the rows that name nobody and the malformed ones.
    EXPECT_EQ(titlesFor(op), all);
}

TEST_F(OperatorRoleTest, SignInFailuresCountPerAccountAndDeviceAndASuccessClearsThem)
{
    const Owner op = operatorAccount("operator");
    const Owner shop = newOwner("shop");
    const QJsonObject desk{{"p_device", "desk-1"}};
    // The whole object is compared, so an extra or missing field fails as well.
    EXPECT_EQ(rpc("operator_sign_in_check", desk, op), (QJsonObject{{"operator", true}, {"failures", 0}, {"wait_seconds", 0}}));
    // A shop owner may ask and is told it is no operator, but may not record an attempt, as the
    // 403 below shows.
    EXPECT_EQ(rpc("operator_sign_in_check", desk, shop), (QJsonObject{{"operator", false}, {"failures", 0}, {"wait_seconds", 0}}));
    rpc("operator_sign_in_record", {{"p_device", "desk-1"}, {"p_success", false}}, shop, 403);

    // The waits after each failure in a row; a wait that runs is let pass by moving the last
    // failure back rather than by waiting it out.
    const QList<QPair<int, int>> waits{{1, 0}, {2, 0}, {3, 5}, {4, 15}, {5, 300}, {6, 300}};
    for (const auto& [failures, wait] : waits) {
        SCOPED_TRACE(failures);
        const QJsonObject after = rpc("operator_sign_in_record", {{"p_device", "desk-1"}, {"p_success", false}}, op);
        EXPECT_EQ(after.value("failures").toInt(), failures);
        // One second may have run off by the time the answer is worked out, so 4 or 5 both pass
        // for the third failure. Without a wait the upper bound alone holds the value at 0.
        EXPECT_GE(after.value("wait_seconds").toInt(), wait - 1);
        EXPECT_LE(after.value("wait_seconds").toInt(), wait);
        const QJsonObject check = rpc("operator_sign_in_check", desk, op);
        EXPECT_EQ(check.value("failures").toInt(), failures);
        // The check comes in a later request, when more of the wait may have passed, so only
        // whether a wait is running is compared.
        EXPECT_EQ(check.value("wait_seconds").toInt() > 0, wait > 0);
        if (wait > 0) {
            // While the wait runs, a reported success changes nothing.
            const QJsonObject early = rpc("operator_sign_in_record", {{"p_device", "desk-1"}, {"p_success", true}}, op);
            EXPECT_EQ(early.value("failures").toInt(), failures);
            EXPECT_GT(early.value("wait_seconds").toInt(), 0);
            // One hour is longer than the longest wait, 300 seconds. The count must survive the
            // move, because the next round expects it to be one higher.
            harness->sql("UPDATE auth.operator_sign_in_failures SET last_failed_at = now() - interval '1 hour' WHERE user_id = '" +
                         op.userId + "' AND device = 'desk-1'");
            EXPECT_EQ(rpc("operator_sign_in_check", desk, op).value("wait_seconds").toInt(), 0);
        }
    }
    // Another device of the same account, and the same device name for another operator, count apart.
    EXPECT_EQ(rpc("operator_sign_in_check", {{"p_device", "laptop"}}, op).value("failures").toInt(), 0);
    // The second operator uses the same device name "desk-1", which already has six failures under
    // the first.
    const Owner second = operatorAccount("second");
    EXPECT_EQ(rpc("operator_sign_in_check", desk, second).value("failures").toInt(), 0);

    // The last round moved the failure back, so no wait is running. During one, this success would
    // have been ignored as it was in the loop.
    EXPECT_EQ(rpc("operator_sign_in_record", {{"p_device", "desk-1"}, {"p_success", true}}, op),
              (QJsonObject{{"failures", 0}, {"wait_seconds", 0}}));
    EXPECT_EQ(rpc("operator_sign_in_check", desk, op).value("failures").toInt(), 0);

    // No client reads the counts, and a device name is bounded.
    EXPECT_NE(call("GET", "/rest/v1/operator_accounts?select=user_id", {}, op.accessToken).status, 200);
    // An empty name, one of spaces only and one of 201 characters are all refused. The size
    // printed on a failure, 0, 3 or 201, tells which it was.
    for (const QString& device : {QString(), QString("   "), QString(201, QLatin1Char('d'))})
        EXPECT_EQ(call("POST", "/rest/v1/rpc/operator_sign_in_check", QJsonObject{{"p_device", device}}, op.accessToken).status, 400)
            << device.size();
    // No access token is passed here, so the call comes from nobody signed in.
    EXPECT_NE(call("POST", "/rest/v1/rpc/operator_sign_in_check", desk).status, 200) << "signed out";
}

TEST_F(OperatorRoleTest, TheServerCommandGrantsAndRevokesTheRoleByEmail)
{
    const Owner shop = newOwner("console");
    // Asks the running server with the account's own token each time, so a grant or revoke made by
    // the command must show without a new sign-in.
    const auto isOperator = [&] { return rpc("operator_sign_in_check", {{"p_device", "desk"}}, shop).value("operator").toBool(); };
    struct Step {
        const char* option;
        QString email;
        int exitCode;
        const char* says;
        bool operatorAfter;
    };
    // The order matters, since each step starts from the role the one before left. Upper case and
    // spaces around the address must still find the account, and repeating a grant or revoke
    // succeeds but says that nothing changed. An unknown address fails with exit code 1.
    const QList<Step> steps{
        {"--grant-operator", shop.email.toUpper(), 0, "now holds the operator role", true},
        {"--grant-operator", shop.email, 0, "already held the operator role", true},
        {"--revoke-operator", " " + shop.email + " ", 0, "no longer holds the operator role", false},
        {"--revoke-operator", shop.email, 0, "did not hold the operator role", false},
        {"--grant-operator", "nobody." + shop.email, 1, "no account signs in with the e-mail address", false},
        {"--revoke-operator", "nobody." + shop.email, 1, "no account signs in with the e-mail address", false},
    };
    EXPECT_FALSE(isOperator());
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.option) + " " + step.email.toStdString());
        // The command runs the backend program against the same database the server uses, which is
        // why the server's answer can change at once.
        const auto run = harness->runBackend({QString::fromLatin1(step.option), step.email, "--db", harness->conninfo()});
        EXPECT_EQ(run.exitCode, step.exitCode) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains(QLatin1String(step.says))) << run.output.toStdString();
        // On success the output names the account by its id, also when the role was already as
        // asked.
        if (step.exitCode == 0)
            EXPECT_TRUE(run.output.contains(shop.userId)) << run.output.toStdString();
        // Checked after the failing steps as well: an unknown address must leave this account's
        // role alone.
        EXPECT_EQ(isOperator(), step.operatorAfter);
    }
    // The two commands are refused together. The account holds no role at this point, so the last
    // check would show a grant that was carried out before the refusal.
    const auto both = harness->runBackend({"--grant-operator", shop.email, "--init-db", "--db", harness->conninfo()});
    EXPECT_NE(both.exitCode, 0);
    EXPECT_FALSE(isOperator());
}

} // namespace
} // namespace tv::test
