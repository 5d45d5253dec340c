// The account lifecycle against the real backend, tried as a stranger would: pre-registering an
// owner's address, guessing passwords, reusing a signed-out token, flooding code requests,
// locking an owner out with wrong codes, lifting a block from the account itself, and claiming
// an owner's mobile number.
#include "http_from.h"
#include "server_fixture.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSet>

namespace tv::test {
namespace {

// Ten digits starting with 3: bounded() stays below its argument, so the added part runs from
// 100000000 to 999999998 and never loses a digit. The number is random because the server refuses
// one that already belongs to another account, including an account left by an earlier test.
QString freshMobile()
{
    return QStringLiteral("3") + QString::number(100000000 + QRandomGenerator::global()->bounded(899999999));
}

// The helpers built on call talk to the harness's usual server, while from sends a request as a
// chosen client address to a chosen server, which the per-client limits need. Both servers work on
// the same accounts: tests create an owner through call and then sign that owner in at the spare
// server.
class AccountHardeningTest : public ServerTest {
protected:
    HttpAnswer signUp(const QString& email, const QString& password)
    {
        return call("POST", "/auth/v1/signup", QJsonObject{{"email", email}, {"password", password}});
    }
    HttpAnswer passwordGrant(const QString& email, const QString& password)
    {
        return call("POST", "/auth/v1/token?grant_type=password", QJsonObject{{"email", email}, {"password", password}});
    }
    HttpAnswer refreshGrant(const QString& token)
    {
        return call("POST", "/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", token}});
    }
    // The type has to fit the way the code was asked for: "email" for a plain code, "signup" for a
    // sign-up. Codes asked for by mobile number use "sms" with a phone field, so those tests build
    // their own body.
    HttpAnswer verify(const QString& email, const QString& code, const QString& type = QStringLiteral("email"))
    {
        return call("POST", "/auth/v1/verify", QJsonObject{{"type", type}, {"email", email}, {"token", code}});
    }
    // Compares with the last code sent, so the result is wrong for certain: if the real code
    // happens to be 000000, it gives 111111. Call it after the code has been asked for.
    QString wrongCodeFor(const QString& email) const { return harness->lastCodeFor(email) == "000000" ? "111111" : "000000"; }

    // An owner who signed in with a code and then set a password.
    Owner ownerWithPassword(const QString& who, const QString& password)
    {
        // Setting a first password works here because the session comes straight from a code. The
        // check is an EXPECT since ASSERT macros can't be used in a function that returns a value.
        const Owner o = newOwner(who);
        const auto set = call("PUT", "/auth/v1/user", QJsonObject{{"password", password}}, o.accessToken);
        EXPECT_EQ(set.status, 200) << set.body.toStdString();
        return o;
    }
    // The ASSERT leaves only this helper when it fails; the calling test goes on without a
    // profile.
    void giveProfile(const Owner& o, const QString& mobile)
    {
        const auto made = call("POST", "/rest/v1/profiles", QJsonObject{{"id", o.userId}, {"full_name", "Owner"}, {"mobile_number", mobile}},
                               o.accessToken);
        ASSERT_EQ(made.status, 201) << made.body.toStdString();
    }
    // The column name is pasted into the statement, so pass a plain column name. A NULL comes back
    // as the text 'null', which keeps it apart from an empty string.
    QString profileValue(const QString& uid, const QString& column) const
    {
        return harness->sql("SELECT coalesce(" + column + "::text, 'null') FROM public.profiles WHERE id = '" + uid + "'");
    }
    // There is no parameter for an access token: this is for requests a signed-out client makes,
    // such as grants, codes and look-ups.
    HttpAnswer from(const QString& client, const QString& base, const QByteArray& method, const QString& path, const QJsonObject& body)
    {
        return httpFrom(client, method, base + path, QJsonDocument(body).toJson(QJsonDocument::Compact), headers());
    }
    // On failure this records the reason and returns an empty pointer, so each test asserts on the
    // result before using it. The test owns the server and has to keep the pointer for as long as
    // it sends requests there.
    std::unique_ptr<SpareServer> serverWithDefaultLimits()
    {
        QString why;
        auto spare = harness->startSpareServer(&why);
        EXPECT_TRUE(spare) << why.toStdString();
        return spare;
    }
};

TEST_F(AccountHardeningTest, ASignUpGivesNothingBeforeItsCodeAndOnlyTheVerifiedSignUpsPasswordSurvives)
{
    const QString victim = uniqueEmail("nadia");
    const auto early = signUp(victim, "stranger-1");
    ASSERT_EQ(early.status, 200) << early.body.toStdString();
    // The sign-up itself answers 200, so the status alone would not show whether a session was
    // handed out; the body has to be searched for the token.
    EXPECT_FALSE(early.json().object().contains("access_token")) << "no session for an unproved address";
    EXPECT_EQ(passwordGrant(victim, "stranger-1").status, 400) << "no usable password before the code";
    EXPECT_EQ(signUp(victim, "stranger-2").status, 200) << "an unconfirmed address may be signed up again";

    // The owner asks for a plain code and proves the address: no password of anybody's survives.
    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", victim}}).status, 200);
    // The code is verified as a plain e-mail code, not as a sign-up. That confirms the account
    // without taking over the password of either pending sign-up, and both are tried below.
    ASSERT_EQ(verify(victim, harness->lastCodeFor(victim)).status, 200);
    for (const char* password : {"stranger-1", "stranger-2"})
        EXPECT_EQ(passwordGrant(victim, QString::fromLatin1(password)).status, 400) << password;

    // Of two sign-ups, the one whose code is verified sets the password.
    const QString email = uniqueEmail("sana");
    ASSERT_EQ(signUp(email, "first-pass").status, 200);
    ASSERT_EQ(signUp(email, "second-pass").status, 200);
    // lastCodeFor gives the code of the later sign-up, so verifying it picks second-pass. The
    // password belongs to the code that was verified, and the earlier sign-up's password must not
    // open the account.
    ASSERT_EQ(verify(email, harness->lastCodeFor(email), "signup").status, 200);
    EXPECT_EQ(passwordGrant(email, "first-pass").status, 400);
    EXPECT_EQ(passwordGrant(email, "second-pass").status, 200);
    EXPECT_TRUE(harness->sql("SELECT encrypted_password FROM auth.users WHERE email = lower('" + email + "')").startsWith("$2a$10$"))
        << "bcrypt of cost 10";
}

TEST_F(AccountHardeningTest, APasswordChangeNeedsAFreshProofAndEndsTheOtherSessions)
{
    const Owner o = ownerWithPassword("ali", "secret-123");
    // This makes a second session, opened by password, beside the owner's first one, opened by
    // code. The two are needed because the server treats them differently when the password is
    // changed.
    const auto other = passwordGrant(o.email, "secret-123");
    ASSERT_EQ(other.status, 200);
    const QString otherToken = other.json().object().value("access_token").toString();
    // The body is taken by value, so inserting the new password leaves the caller's object alone.
    // An empty body means the session itself is the only proof offered.
    auto change = [&](const QString& token, QJsonObject body) {
        body.insert("password", "changed-456");
        return call("PUT", "/auth/v1/user", body, token);
    };

    // A password session proves nothing by itself; nor does a code session older than minutes.
    EXPECT_EQ(change(otherToken, {}).status, 400);
    EXPECT_EQ(change(otherToken, {{"current_password", "not-it-123"}}).status, 400);
    // Only the sessions opened by code are aged, by moving their start back instead of waiting.
    // The access token stays the same, so the refusal on the next line comes from the session's
    // age.
    harness->sql("UPDATE auth.sessions SET created_at = now() - interval '11 minutes' WHERE user_id = '" + o.userId + "' AND method = 'otp'");
    EXPECT_EQ(change(o.accessToken, {}).json().object().value("code").toString(), "reauthentication_needed");
    EXPECT_EQ(passwordGrant(o.email, "secret-123").status, 200) << "nothing changed";

    // The same password session that was refused twice now succeeds, because the current password
    // comes with the request. This is the change that ends the other session.
    ASSERT_EQ(change(otherToken, {{"current_password", "secret-123"}}).status, 200);
    EXPECT_EQ(passwordGrant(o.email, "secret-123").status, 400);
    EXPECT_EQ(passwordGrant(o.email, "changed-456").status, 200);
    EXPECT_EQ(call("GET", "/auth/v1/user", {}, otherToken).status, 200) << "the changing session stays";
    EXPECT_EQ(call("GET", "/auth/v1/user", {}, o.accessToken).status, 401) << "the others end";
    // The ended session must not come back through its refresh token either; checking the access
    // token alone would miss that.
    EXPECT_EQ(refreshGrant(o.refreshToken).status, 400);

    // A code verified a minute ago is proof enough.
    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", o.email}}).status, 200);
    // Verifying a code opens a new session, and its token is used here without a current password,
    // unlike the aged code session above.
    const QString fresh = verify(o.email, harness->lastCodeFor(o.email)).json().object().value("access_token").toString();
    EXPECT_EQ(change(fresh, {}).status, 200);
}

TEST_F(AccountHardeningTest, FailedPasswordGrantsAreLimitedPerAddressAndClientWithGrowingWaits)
{
    const Owner o = ownerWithPassword("bilal", "secret-123");
    // Puts a hash of the same password at cost 6 in place of the usual one. The password stays
    // valid, and the check near the end can see whether a good sign-in writes a new hash at cost
    // 10.
    harness->sql("UPDATE auth.users SET encrypted_password = crypt('secret-123', gen_salt('bf', 6)) WHERE id = '" + o.userId + "'");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(passwordGrant(o.email, "guess-" + QString::number(i)).status, 400) << i;
    // Ten wrong guesses were answered 400. The eleventh try carries the right password and still
    // gets 429, so the hold is decided before the password counts for anything.
    EXPECT_EQ(passwordGrant(o.email, "secret-123").status, 429) << "held, whatever password comes";

    // Held for this address from this client.
    const QString held = "SELECT round(extract(epoch FROM held_until - now()) / 60) FROM auth.rate_counters "
                         "WHERE scope = 'password_pair' AND key LIKE lower('" + o.email + "') || '|%'";
    // Ends the waits by moving them into the past and leaves the rest of the counter row alone, so
    // the server still knows this is a repeat. The pattern has no bar before the percent sign, so
    // it also matches rows keyed by the address alone, not just those for address and client.
    const QString waitIsOver = "UPDATE auth.rate_counters SET held_until = now() - interval '1 second' WHERE key LIKE lower('" + o.email + "') || '%'";
    // The query gives the minutes left, rounded, so the moment that passes between the hold and
    // the look-up does not matter. The first hold is 10 minutes and the second 20.
    EXPECT_EQ(harness->sql(held), "10");
    harness->sql(waitIsOver);
    // The answers are not checked in this round; the guesses are there only to bring on the next
    // hold.
    for (int i = 0; i < 10; ++i)
        passwordGrant(o.email, "again-" + QString::number(i));
    EXPECT_EQ(harness->sql(held), "20") << "the next wait is longer";
    harness->sql(waitIsOver);
    EXPECT_EQ(passwordGrant(o.email, "secret-123").status, 200) << "the wait is over";
    EXPECT_TRUE(harness->sql("SELECT encrypted_password FROM auth.users WHERE id = '" + o.userId + "'").startsWith("$2a$10$"))
        << "a weaker hash is replaced at the next good sign-in";

    // One client guessing across many addresses runs into its own limit; another client does not.
    const auto spare = serverWithDefaultLimits();
    ASSERT_TRUE(spare);
    const Owner other = ownerWithPassword("dua", "secret-789");
    // Each of the twenty guesses uses a fresh address, so no pair of address and client collects
    // more than one failure. What fills up is the count of the client alone, and the twenty-first
    // try is refused even with a correct password for an address it never guessed at.
    const QString guesser = freshClientAddress();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(from(guesser, spare->baseUrl(), "POST", "/auth/v1/token?grant_type=password",
                       {{"email", uniqueEmail("nobody")}, {"password", "guess"}}).status, 400) << i;
    const QJsonObject right{{"email", other.email}, {"password", "secret-789"}};
    EXPECT_EQ(from(guesser, spare->baseUrl(), "POST", "/auth/v1/token?grant_type=password", right).status, 429);
    // The same body from a new client address succeeds, which shows that the 429 above belonged to
    // the guesser and not to the account.
    EXPECT_EQ(from(freshClientAddress(), spare->baseUrl(), "POST", "/auth/v1/token?grant_type=password", right).status, 200);
}

// A stranger's wrong passwords for the owner's address hold the stranger, never the owner.
TEST_F(AccountHardeningTest, AStrangerCannotLockAnOwnerOutOfPasswordSignIn)
{
    const auto spare = serverWithDefaultLimits();
    ASSERT_TRUE(spare);
    const Owner owner = ownerWithPassword("sana", "secret-321");
    // Returns only the status, for this owner's address; the client and the password are what
    // vary.
    const auto grant = [&](const QString& client, const QString& password) {
        return from(client, spare->baseUrl(), "POST", "/auth/v1/token?grant_type=password", {{"email", owner.email}, {"password", password}}).status;
    };
    const QString stranger = freshClientAddress();
    // Twelve tries are two more than the ten that bring on a hold, so the stranger is held by the
    // end. Single answers are not checked, as they change from 400 to 429 on the way.
    for (int i = 0; i < 12; ++i)
        grant(stranger, "guess-" + QString::number(i));
    EXPECT_EQ(grant(stranger, "secret-321"), 429) << "the stranger waits, even with the right password";
    EXPECT_EQ(grant(freshClientAddress(), "secret-321"), 200) << "the owner on another PC signs in";

    // Past the address's ceiling across clients, the clients that failed wait; a clean one passes.
    harness->sql("UPDATE auth.rate_counters SET held_until = now() + interval '10 minutes' WHERE scope = 'password_account' AND key = lower('" +
                 owner.email + "')");
    // The update above puts the address's own counter on hold directly, without the many failures
    // it would take. An UPDATE adds no row, so the stranger's guesses have to come first. This new
    // client's first wrong password is still judged and gets 400; having failed once, it falls
    // under the hold and gets 429.
    const QString another = freshClientAddress();
    EXPECT_EQ(grant(another, "wrong-1"), 400);
    EXPECT_EQ(grant(another, "wrong-2"), 429) << "once it failed there, a client waits for the ceiling";
    EXPECT_EQ(grant(freshClientAddress(), "secret-321"), 200) << "a client without a failure there still passes";
}

TEST_F(AccountHardeningTest, SignOutEndsItsOwnAccessTokenAtOnce)
{
    const Owner o = newOwner("Dua");
    // Signing in again by code opens a second session of the same account, standing for another
    // PC, which must outlive the sign-out of the first.
    const QJsonObject second = signInByCode(o.email);
    // Shows that the token worked just before the sign-out, so the 401 answers below come from the
    // sign-out and nothing else.
    ASSERT_EQ(call("GET", "/auth/v1/user", {}, o.accessToken).status, 200);
    ASSERT_EQ(call("POST", "/auth/v1/logout", {}, o.accessToken).status, 204);
    EXPECT_EQ(call("GET", "/auth/v1/user", {}, o.accessToken).status, 401);
    // The data requests have to refuse the token too, not only the sign-in service that ended the
    // session.
    EXPECT_EQ(call("GET", "/rest/v1/businesses", {}, o.accessToken).status, 401);
    EXPECT_EQ(refreshGrant(o.refreshToken).status, 400);
    // The owner's other PC signed out of nothing.
    EXPECT_EQ(call("GET", "/auth/v1/user", {}, second.value("access_token").toString()).status, 200);
    EXPECT_EQ(refreshGrant(second.value("refresh_token").toString()).status, 200);
    EXPECT_EQ(call("GET", "/auth/v1/user", {}, signInByCode(o.email).value("access_token").toString()).status, 200)
        << "a new sign-in is a new session";
}

// A server upgraded under signed-in counters: their refresh tokens from before sessions carry on,
// each in a session of its own, which signing out ends like any other.
TEST_F(AccountHardeningTest, ARefreshTokenFromBeforeSessionsCarriesOnInASessionOfItsOwn)
{
    const Owner o = newOwner("Zara");
    // The user id keeps the token different for each run, since the owner is new each time.
    const QString legacy = "legacy-" + o.userId;
    // The table holds the SHA-256 of a token in hex, so the hash is stored here and the plain text
    // is sent to refreshGrant. The row names no session, as rows from before sessions did not.
    harness->sql("INSERT INTO auth.refresh_tokens (token_hash, user_id) VALUES (encode(digest('" + legacy + "', 'sha256'), 'hex'), '" + o.userId + "')");
    const auto renewed = refreshGrant(legacy);
    ASSERT_EQ(renewed.status, 200) << renewed.body.toStdString();
    // The access token from the renewal has to behave like one from an ordinary sign-in: it opens
    // the data, and signing out ends it together with the refresh token issued beside it.
    const QString token = renewed.json().object().value("access_token").toString();
    EXPECT_EQ(call("GET", "/rest/v1/businesses", {}, token).status, 200);
    ASSERT_EQ(call("POST", "/auth/v1/logout", {}, token).status, 204);
    EXPECT_EQ(call("GET", "/rest/v1/businesses", {}, token).status, 401);
    EXPECT_EQ(refreshGrant(renewed.json().object().value("refresh_token").toString()).status, 400);
}

TEST_F(AccountHardeningTest, CodeRequestsAndRegistrationLookUpsAreLimitedPerClient)
{
    const auto spare = serverWithDefaultLimits();
    ASSERT_TRUE(spare);
    struct Case {
        const char* name;
        QString path;
        // Builds the body of request number i. The e-mail address changes with each number, so no
        // limit on a single address steps in and the count under test is the client's.
        std::function<QJsonObject(int)> body;
        int allowed;
    };
    const Case cases[] = {
        {"e-mail codes for new addresses", "/auth/v1/otp", [](int i) { return QJsonObject{{"email", QStringLiteral("flood-code%1.%2@shop.pk").arg(i).arg(QRandomGenerator::global()->generate())}}; }, 20},
        {"sign-ups", "/auth/v1/signup", [](int i) { return QJsonObject{{"email", QStringLiteral("flood-signup%1.%2@shop.pk").arg(i).arg(QRandomGenerator::global()->generate())}, {"password", "secret-123"}}; }, 20},
        {"registration look-ups", "/rest/v1/rpc/registration_status", [](int i) { return QJsonObject{{"p_email", QStringLiteral("who%1@shop.pk").arg(i)}, {"p_mobile", "03001234567"}}; }, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a client address of its own, so requests counted in one case can't
        // use up the allowance of the next.
        const QString client = freshClientAddress();
        for (int i = 0; i < c.allowed; ++i)
            ASSERT_EQ(from(client, spare->baseUrl(), "POST", c.path, c.body(i)).status, 200) << i;
        // With 20 allowed, numbers 0 to 19 pass and number 20 is refused. The following line sends
        // number 21 from another client, so only the client's own count can explain the
        // difference.
        EXPECT_EQ(from(client, spare->baseUrl(), "POST", c.path, c.body(c.allowed)).status, 429);
        EXPECT_EQ(from(freshClientAddress(), spare->baseUrl(), "POST", c.path, c.body(c.allowed + 1)).status, 200) << "another client";
    }
    // The prefix covers the addresses of both the code and the sign-up case. The count runs over
    // the whole users table, so no other test may leave accounts whose address starts this way.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM auth.users WHERE email LIKE 'flood-%'"), "0")
        << "a code that never came back made no account";

    // A recovery code for an address without an account makes none either.
    const QString nobody = uniqueEmail("nobody");
    // The request even asks for a user to be created and is answered 200, yet no account may exist
    // until a code is verified.
    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", nobody}, {"create_user", true}}).status, 200);
    EXPECT_EQ(harness->sql("SELECT count(*) FROM auth.users WHERE email = lower('" + nobody + "')"), "0");
}

// A stranger asking for many codes for the owner's address or number holds the stranger, never
// the owner.
TEST_F(AccountHardeningTest, AStrangerCannotStopAnOwnerGettingACode)
{
    const auto spare = serverWithDefaultLimits();
    ASSERT_TRUE(spare);
    const Owner owner = newOwner("Rabia");
    const QString mobile = freshMobile();
    giveProfile(owner, mobile);
    struct Case {
        const char* name;
        QJsonObject body;
        QString ceiling; // the address's counter across clients
    };
    // The two ways of asking are counted under different scopes and keys. Raising the e-mail
    // counter at the end of the first case therefore does not disturb the second, though both use
    // the same owner.
    const Case cases[] = {
        {"by e-mail", {{"email", owner.email}}, "scope = 'email_code_address' AND key = auth.normalize_email('" + owner.email + "')"},
        {"by mobile number", {{"phone", mobile}}, "scope = 'mobile_code_address' AND key = auth.number_key('" + mobile + "')"},
    };
    // One query serves both cases, because a code asked for by mobile number is also sent to the
    // account's e-mail address.
    const QString codesSent = "SELECT count(*) FROM auth.outbox WHERE email = lower('" + owner.email + "')";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ask = [&](const QString& client) { return from(client, spare->baseUrl(), "POST", "/auth/v1/otp", c.body).status; };
        const QString stranger = freshClientAddress();
        // Five requests pass for one client and one address, and the sixth is refused.
        for (int i = 0; i < 5; ++i)
            ASSERT_EQ(ask(stranger), 200) << i;
        EXPECT_EQ(ask(stranger), 429) << "the stranger is held";
        // Counted only once the stranger is held, so the one extra message must come from the
        // owner's request. A 200 alone would not prove that a code was sent.
        const int before = harness->sql(codesSent).toInt();
        const QString ownPc = freshClientAddress();
        EXPECT_EQ(ask(ownPc), 200) << "the owner's PC still gets a code";
        EXPECT_EQ(harness->sql(codesSent).toInt(), before + 1);
        EXPECT_EQ(ask(stranger), 429) << "while the stranger stays held";

        // Past the address's ceiling across clients, the clients that asked there wait; a new one passes.
        harness->sql("UPDATE auth.rate_counters SET hits = 100000 WHERE " + c.ceiling);
        // The owner's PC has already asked for this address, so the raised counter now applies to
        // it as well. That is why the passing client on the next line has to be a new one.
        EXPECT_EQ(ask(ownPc), 429) << "once it asked there, a client waits for the ceiling";
        EXPECT_EQ(ask(freshClientAddress()), 200) << "a client that has not asked there gets its code";
    }
}

// Three wrong codes from one client hold that client's code sign-in of the account, whichever way
// it asks next.
TEST_F(AccountHardeningTest, ThreeWrongCodesLockOnlyCodeSignInAndOnlyForHalfAnHour)
{
    const Owner o = ownerWithPassword("khalid", "secret-123");
    const QString mobile = freshMobile();
    giveProfile(o, mobile);
    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"phone", mobile}}).status, 200);
    int last = 0;
    QString code, ticket;
    // Only the third answer is kept, as that is the one where the lock starts. The wrong code is
    // worked out from the e-mail address although the code was asked for by number, since both
    // lead to the same account's last code.
    for (int i = 0; i < 3; ++i) {
        const auto wrong = call("POST", "/auth/v1/verify", QJsonObject{{"type", "sms"}, {"phone", mobile}, {"token", wrongCodeFor(o.email)}});
        last = wrong.status;
        code = wrong.json().object().value("code").toString();
        ticket = wrong.json().object().value("block_ticket").toString();
    }
    EXPECT_FALSE(ticket.isEmpty()) << "the refusal carries the ticket of the device it refused";
    EXPECT_EQ(last, 403);
    EXPECT_EQ(code, "user_banned") << "the device that typed them shows the blocked page";
    // The lock is kept in the rate counters and not in the profile, which is why it can run out by
    // itself.
    EXPECT_EQ(profileValue(o.userId, "is_blocked"), "false") << "no block that only the operator lifts";
    EXPECT_EQ(call("POST", "/rest/v1/rpc/account_block_status", QJsonObject{{"p_email", o.email}, {"p_ticket", ticket}}).json().object(),
              (QJsonObject{{"status", "blocked"}}))
        << "the device the lock refused may ask about it";
    // Asking for a code still succeeds during the lock; it is the verifying that is refused, even
    // with the right code. The code was asked for by number before and is asked for by e-mail
    // here, so the lock covers both ways.
    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", o.email}}).status, 200);
    EXPECT_EQ(verify(o.email, harness->lastCodeFor(o.email)).status, 403) << "code sign-in is locked";
    EXPECT_EQ(passwordGrant(o.email, "secret-123").status, 200) << "the password still opens the account";
    EXPECT_EQ(refreshGrant(o.refreshToken).status, 200);

    harness->sql("UPDATE auth.rate_counters SET held_until = now() - interval '1 second' WHERE scope = 'code_pair' AND key LIKE lower('" +
                 o.email + "') || '|%'");
    // The update above moves the end of the hold into the past instead of waiting for it. It
    // matches the rows of this address with any client.
    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", o.email}}).status, 200);
    EXPECT_EQ(verify(o.email, harness->lastCodeFor(o.email)).status, 200) << "the lock ran out by itself";
}

// A stranger who knows the owner's number or address and types wrong codes holds only the
// stranger's own client, by either way of signing in; the owner's PC asks for a fresh code and
// signs in with it.
TEST_F(AccountHardeningTest, AStrangersWrongCodesLockOnlyTheStrangersOwnClient)
{
    const auto spare = serverWithDefaultLimits();
    ASSERT_TRUE(spare);
    struct Case {
        const char* name;
        const char* guessedBy; // the verify type the stranger types wrong codes with
    };
    const Case cases[] = {{"by mobile number", "sms"}, {"by e-mail", "email"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Owner owner = newOwner("Rabia");
        const QString mobile = freshMobile();
        giveProfile(owner, mobile);
        // The type decides how the account is named: "sms" sends the number, anything else the
        // e-mail address. Asking and verifying both use it, so the two always name the account the
        // same way.
        const auto target = [&](const QString& type) {
            return type == "sms" ? QJsonObject{{"phone", mobile}} : QJsonObject{{"email", owner.email}};
        };
        const auto ask = [&](const QString& client, const QString& type) {
            return from(client, spare->baseUrl(), "POST", "/auth/v1/otp", target(type)).status;
        };
        const auto verifyFrom = [&](const QString& client, const QString& type, const QString& code) {
            QJsonObject body = target(type);
            body.insert("type", type);
            body.insert("token", code);
            return from(client, spare->baseUrl(), "POST", "/auth/v1/verify", body);
        };
        // Compares the error code rather than the status, because the code tells a wrong try from
        // a client that is held.
        const auto refusal = [](const HttpAnswer& a) { return a.json().object().value("code").toString(); };

        const QString stranger = freshClientAddress();
        ASSERT_EQ(ask(stranger, c.guessedBy), 200);
        // The first two wrong codes are plain refusals and the third turns into the hold. The
        // count is for this client and this account, so the owner's PC below starts from zero.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(refusal(verifyFrom(stranger, c.guessedBy, wrongCodeFor(owner.email))), "otp_invalid") << i;
        EXPECT_EQ(refusal(verifyFrom(stranger, c.guessedBy, wrongCodeFor(owner.email))), "user_banned")
            << "the third wrong code holds the stranger's client";

        const QString ownPc = freshClientAddress();
        // Both ways of signing in are tried whichever way the stranger guessed, so a hold that
        // leaked to the owner on the other way would show.
        for (const QString type : {"sms", "email"}) {
            SCOPED_TRACE(type.toStdString());
            ASSERT_EQ(ask(ownPc, type), 200);
            const auto signedIn = verifyFrom(ownPc, type, harness->lastCodeFor(owner.email));
            EXPECT_EQ(signedIn.status, 200) << "the owner's PC signs in with a fresh code: " << signedIn.body.toStdString();
        }
        // The stranger can still ask for a code, and the code then typed is the right one. With
        // the first request that makes at most three for one address or number, fewer than the
        // five allowed, so the request limit does not get in the way.
        for (const QString type : {"sms", "email"}) {
            ASSERT_EQ(ask(stranger, type), 200);
            EXPECT_EQ(refusal(verifyFrom(stranger, type, harness->lastCodeFor(owner.email))), "user_banned")
                << type.toStdString() << ": the stranger stays held, even with the right code";
        }
    }
}

// However many clients guess at it, a code ends at its fifth wrong try; the owner asks for a
// fresh one.
TEST_F(AccountHardeningTest, ACodeEndsAtItsFifthWrongTryFromAnyClients)
{
    const auto spare = serverWithDefaultLimits();
    ASSERT_TRUE(spare);
    const Owner owner = newOwner("Sadia");
    const auto verifyFrom = [&](const QString& client, const QString& code) {
        return from(client, spare->baseUrl(), "POST", "/auth/v1/verify", {{"type", "email"}, {"email", owner.email}, {"token", code}})
            .json()
            .object()
            .value("code")
            .toString()
            .toStdString();
    };
    const QString ownPc = freshClientAddress();
    ASSERT_EQ(from(ownPc, spare->baseUrl(), "POST", "/auth/v1/otp", {{"email", owner.email}}).status, 200);
    // Kept before the guessing starts, so that the same right code can be tried after it has
    // ended.
    const QString code = harness->lastCodeFor(owner.email);
    const QString wrong = wrongCodeFor(owner.email);
    // Two clients are needed because one is held at its third wrong code. Three tries from the
    // first and two from the second make five, all against the one code the owner's PC asked for.
    const QString strangers[] = {freshClientAddress(), freshClientAddress()};
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(verifyFrom(strangers[0], wrong), "otp_invalid") << i;
    EXPECT_EQ(verifyFrom(strangers[0], wrong), "user_banned") << "the first stranger is held";
    EXPECT_EQ(verifyFrom(strangers[1], wrong), "otp_invalid");
    EXPECT_EQ(verifyFrom(strangers[1], wrong), "too_many_attempts") << "the fifth wrong try ends the code";
    // The owner's PC has typed nothing wrong, so it is not held. It is refused because the code
    // has ended, and the answer is the same as for a wrong code.
    EXPECT_EQ(verifyFrom(ownPc, code), "otp_invalid") << "nor does the right one open anything now";

    ASSERT_EQ(from(ownPc, spare->baseUrl(), "POST", "/auth/v1/otp", {{"email", owner.email}}).status, 200);
    EXPECT_EQ(from(ownPc, spare->baseUrl(), "POST", "/auth/v1/verify",
                   {{"type", "email"}, {"email", owner.email}, {"token", harness->lastCodeFor(owner.email)}})
                  .status,
              200)
        << "a fresh code works";
}

// Wrong codes from many clients together fill the account's ceiling, past which code sign-in
// waits on every client: guesses spread over many addresses stay bounded.
TEST_F(AccountHardeningTest, TheCeilingOfWrongCodesHoldsCodeSignInOnEveryClient)
{
    const auto spare = serverWithDefaultLimits();
    ASSERT_TRUE(spare);
    const Owner owner = ownerWithPassword("Hina", "secret-123");
    const auto ask = [&](const QString& client) {
        return from(client, spare->baseUrl(), "POST", "/auth/v1/otp", {{"email", owner.email}}).status;
    };
    const auto verifyFrom = [&](const QString& client, const QString& code) {
        return from(client, spare->baseUrl(), "POST", "/auth/v1/verify", {{"type", "email"}, {"email", owner.email}, {"token", code}});
    };
    // Each call uses a new client, which can add three wrong codes before it is held, and asks for
    // a new code first, because a single code ends at the fifth wrong try. Ten calls thus add 30
    // to the account's count.
    const auto strangerGuesses = [&] {
        const QString stranger = freshClientAddress();
        EXPECT_EQ(ask(stranger), 200);
        for (int i = 0; i < 3; ++i)
            verifyFrom(stranger, wrongCodeFor(owner.email));
    };

    // The ceiling is 30 wrong codes: nine strangers' 27 leave the owner's PC signing in.
    for (int s = 0; s < 9; ++s)
        strangerGuesses();
    const QString ownPc = freshClientAddress();
    ASSERT_EQ(ask(ownPc), 200);
    EXPECT_EQ(verifyFrom(ownPc, harness->lastCodeFor(owner.email)).status, 200) << "under the ceiling";

    // The tenth stranger brings 27 to 30. This only holds if the owner's successful sign-in just
    // before did not reset the account's count, so the order of these steps is part of the test.
    strangerGuesses();
    const QString another = freshClientAddress();
    // One client has already signed in by code and the other has never tried; neither typed a
    // wrong code, so only the account's ceiling can refuse them.
    for (const QString& client : {ownPc, another}) {
        ASSERT_EQ(ask(client), 200);
        EXPECT_EQ(verifyFrom(client, harness->lastCodeFor(owner.email)).json().object().value("code").toString(), "user_banned")
            << "past the ceiling no client signs in by code";
    }
    EXPECT_EQ(from(another, spare->baseUrl(), "POST", "/auth/v1/token?grant_type=password", {{"email", owner.email}, {"password", "secret-123"}}).status,
              200)
        << "the password still opens the account";
}

TEST_F(AccountHardeningTest, TheOperatorsBlockRefusesEveryGrantAndRequest)
{
    const Owner o = ownerWithPassword("sara", "secret-123");
    giveProfile(o, freshMobile());
    // Sets the block straight in the table, as it does not come from the account's own requests.
    harness->sql("UPDATE public.profiles SET is_blocked = true, blocked_at = now() WHERE id = '" + o.userId + "'");

    EXPECT_EQ(passwordGrant(o.email, "secret-123").status, 403);
    EXPECT_EQ(refreshGrant(o.refreshToken).status, 403);
    // A code can still be asked for, but verifying it is refused, so the block acts at the point
    // where a session would be given out.
    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", o.email}}).status, 200);
    EXPECT_EQ(verify(o.email, harness->lastCodeFor(o.email)).status, 403);
    // This token was issued before the block. It is refused with 403 and not 401, which sets a
    // blocked account apart from a session that has ended.
    EXPECT_EQ(call("GET", "/auth/v1/user", {}, o.accessToken).status, 403);
    EXPECT_EQ(call("GET", "/rest/v1/profiles", {}, o.accessToken).status, 403);
    EXPECT_EQ(call("PATCH", "/rest/v1/profiles?id=eq." + o.userId, QJsonObject{{"is_blocked", false}}, o.accessToken).status, 403);
    // Read from the table, so the refusal above is known to have changed nothing.
    EXPECT_EQ(profileValue(o.userId, "is_blocked"), "true");

    harness->sql("UPDATE public.profiles SET is_blocked = false WHERE id = '" + o.userId + "'");
    // Clearing the flag is enough: the password works again without being set anew.
    EXPECT_EQ(passwordGrant(o.email, "secret-123").status, 200) << "the operator lifted it";
}

TEST_F(AccountHardeningTest, AnAccountWritesOnlyItsOwnColumnsOfItsProfile)
{
    const Owner o = newOwner("Hina");
    giveProfile(o, freshMobile());
    // Joins the protected columns into one text, so a change in any of them makes it differ. The
    // inner count watches for a profile appearing under the made-up id, which is the id the last
    // case tries to move the row to.
    const QString state = "SELECT created_at::text || '|' || coalesce(referral_code, '') || '|' || coalesce(blocked_at::text, '') || '|' || "
                          "(SELECT count(*) FROM public.profiles WHERE id = '00000000-0000-0000-0000-000000000001') "
                          "FROM public.profiles WHERE id = '" + o.userId + "'";
    const QString before = harness->sql(state);
    struct Case {
        const char* column;
        QJsonValue value;
    };
    const Case serverOwned[] = {
        {"created_at", "2001-01-01T00:00:00Z"},
        {"referral_code", "FREE-CREDIT"},
        {"blocked_at", "2001-01-01T00:00:00Z"},
        {"id", "00000000-0000-0000-0000-000000000001"},
    };
    // The answer of each request is not checked: the server may refuse it or leave the column out,
    // as long as the stored row stays the same.
    for (const Case& c : serverOwned) {
        call("PATCH", "/rest/v1/profiles?id=eq." + o.userId, QJsonObject{{c.column, c.value}}, o.accessToken);
        EXPECT_EQ(harness->sql(state), before) << c.column;
    }

    // The account may block itself; the block stamps its own time and never goes from the
    // account's side (its requests are refused from then on, and the rule holds in the table too).
    const auto self = call("PATCH", "/rest/v1/profiles?id=eq." + o.userId, QJsonObject{{"is_blocked", true}, {"blocked_at", "2001-01-01T00:00:00Z"}},
                           o.accessToken);
    EXPECT_LT(self.status, 300) << self.body.toStdString();
    // The request sent a time in 2001 along with the block, so a recent time in the row shows that
    // the server's own stamp won.
    EXPECT_EQ(harness->sql("SELECT (blocked_at > now() - interval '1 minute')::text FROM public.profiles WHERE id = '" + o.userId + "'"), "true");
    // Runs the update as the signed-in role with the owner's claims, past the HTTP layer that
    // would already refuse a blocked account, so that the rule in the table is tested by itself.
    // The false in set_config keeps the claims for the whole database session, so they still hold
    // for the UPDATE that follows.
    const QString asTheAccount = "SET ROLE authenticated; SELECT set_config('request.jwt.claims', '{\"sub\":\"" + o.userId + "\",\"role\":\"authenticated\"}', false); ";
    harness->sql(asTheAccount + "UPDATE public.profiles SET is_blocked = false WHERE id = '" + o.userId + "'");
    EXPECT_EQ(profileValue(o.userId, "is_blocked"), "true");
}

TEST_F(AccountHardeningTest, AMobileNumberReachesItsOwnAccountOnly)
{
    const Owner victim = newOwner("Nadia");
    const QString mobile = freshMobile();
    // The number is written in several forms in this test: with 92, with +92 and a space, with a
    // leading 0, and bare. The server has to see one number in all of them, or the claims below
    // would slip past as different ones.
    giveProfile(victim, "92" + mobile);

    const Owner stranger = newOwner("Stranger");
    const auto claim = call("POST", "/rest/v1/profiles",
                            QJsonObject{{"id", stranger.userId}, {"mobile_number", "+92 " + mobile}, {"created_at", "2000-01-01T00:00:00Z"}},
                            stranger.accessToken);
    EXPECT_EQ(claim.status, 409) << "a number belongs to one account";
    // The profile is created without a number, so that the next claim can be made by changing an
    // existing row. The created_at sent along is ignored.
    const auto made = call("POST", "/rest/v1/profiles", QJsonObject{{"id", stranger.userId}, {"created_at", "2000-01-01T00:00:00Z"}},
                           stranger.accessToken);
    ASSERT_EQ(made.status, 201) << made.body.toStdString();
    EXPECT_EQ(harness->sql("SELECT (created_at > now() - interval '1 minute')::text FROM public.profiles WHERE id = '" + stranger.userId + "'"), "true")
        << "created_at is the server's";
    EXPECT_EQ(call("PATCH", "/rest/v1/profiles?id=eq." + stranger.userId, QJsonObject{{"mobile_number", "0" + mobile}}, stranger.accessToken).status, 409);

    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"phone", mobile}}).status, 200);
    // The newest message of this kind must go to the victim, which shows that neither refused
    // claim took over the number.
    EXPECT_EQ(harness->sql("SELECT email FROM auth.outbox WHERE kind = 'mobile_sign_in' ORDER BY id DESC LIMIT 1"), victim.email.toLower());

    // A number is set or changed only right after a sign-in, never with a long-lived session.
    harness->sql("UPDATE auth.sessions SET created_at = now() - interval '11 minutes' WHERE user_id = '" + stranger.userId + "'");
    // A number nobody has, so the 403 below can only come from the aged session and not from a
    // conflict as in the 409 above.
    const QString own = freshMobile();
    EXPECT_EQ(call("PATCH", "/rest/v1/profiles?id=eq." + stranger.userId, QJsonObject{{"mobile_number", own}}, stranger.accessToken).status, 403);
    // A new sign-in by code gives a young session, and the very same change then passes.
    const QString fresh = signInByCode(stranger.email).value("access_token").toString();
    EXPECT_EQ(call("PATCH", "/rest/v1/profiles?id=eq." + stranger.userId, QJsonObject{{"mobile_number", own}}, fresh).status, 204);
    EXPECT_EQ(profileValue(stranger.userId, "mobile_number"), own);
}

// A signed-out caller without the ticket of a refusal learns nothing from the block look-up: a
// blocked account, a free one and an address without an account get one and the same answer.
TEST_F(AccountHardeningTest, TheBlockLookUpTellsAStrangerNothing)
{
    const Owner blocked = ownerWithPassword("blocked", "secret-123");
    giveProfile(blocked, freshMobile());
    harness->sql("UPDATE public.profiles SET is_blocked = true, blocked_at = now() WHERE id = '" + blocked.userId + "'");
    const Owner free = ownerWithPassword("free", "secret-123");
    giveProfile(free, freshMobile());
    const QString nobody = uniqueEmail("nobody");

    struct Ask {
        const char* what;
        QString email;
    };
    const Ask asks[] = {{"a blocked account", blocked.email}, {"a free account", free.email}, {"no account", nobody}};
    // A set keeps each different answer once, so comparing it with a single element at the end
    // proves that the nine look-ups were all answered alike.
    QSet<QString> answers;
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.what);
        // The empty ticket is tried again after the made-up one, so an answer that changed because
        // of the earlier try would show up as a second element.
        for (const QString& ticket : {QString(), QStringLiteral("made-up"), QString()}) {
            const auto answer = call("POST", "/rest/v1/rpc/account_block_status", QJsonObject{{"p_email", ask.email}, {"p_ticket", ticket}});
            EXPECT_EQ(answer.status, 200);
            answers.insert(QString::fromUtf8(QJsonDocument(answer.json().object()).toJson(QJsonDocument::Compact)));
        }
        EXPECT_EQ(call("POST", "/rest/v1/rpc/account_blocked_status", QJsonObject{{"p_email", ask.email}}).status, 404)
            << "the earlier yes/no look-up is gone";
    }
    EXPECT_EQ(answers, (QSet<QString>{R"({"status":"unknown"})"})) << "one answer for every address";

    // The account itself, signed in, hears its own state; a proved password that the block
    // refuses hands that device a ticket for asking later.
    EXPECT_EQ(call("POST", "/rest/v1/rpc/account_block_status", QJsonObject{{"p_email", free.email}}, free.accessToken).json().object(),
              (QJsonObject{{"status", "free"}}));
    // Here the password is right and the block alone refuses it; that is the case in which a
    // ticket is given.
    const auto refused = passwordGrant(blocked.email, "secret-123");
    EXPECT_EQ(refused.status, 403);
    const QString ticket = refused.json().object().value("block_ticket").toString();
    ASSERT_FALSE(ticket.isEmpty());
    // Undefined means that the key is missing from the answer altogether, not merely empty.
    EXPECT_TRUE(passwordGrant(blocked.email, "wrong-password").json().object().value("block_ticket").isUndefined())
        << "no ticket without the password";
    // Sends the one ticket without an access token, so the ticket is all that can earn an answer
    // other than unknown.
    const auto asked = [&](const QString& email) {
        return call("POST", "/rest/v1/rpc/account_block_status", QJsonObject{{"p_email", email}, {"p_ticket", ticket}}).json().object();
    };
    EXPECT_EQ(asked(blocked.email), (QJsonObject{{"status", "blocked"}}));
    EXPECT_EQ(asked(free.email), (QJsonObject{{"status", "unknown"}})) << "a ticket speaks for its own account only";
    harness->sql("UPDATE public.profiles SET is_blocked = false WHERE id = '" + blocked.userId + "'");
    // The same ticket now tells of the lifted block: the state is looked up at the time of asking
    // and is not fixed in the ticket, and asking before did not use the ticket up.
    EXPECT_EQ(asked(blocked.email), (QJsonObject{{"status", "free"}}));
}

} // namespace
} // namespace tv::test
