/*
 * Calls the backend's auth endpoints over HTTP and checks the status and JSON that come back, from
 * sign-up and emailed codes to password sign-in, token refresh and sign-out. Codes are read
 * through the harness after the request that issues them, and then handed to the verify endpoint.
 * Codes and refresh tokens are used up or revoked by the calls themselves, so the order of the
 * steps within a test matters.
 */
#include "server_fixture.h"

namespace tv::test {
namespace {

class AuthTest : public ServerTest {};

TEST_F(AuthTest, SignUpConfirmedByItsCodeThenPasswordSignIn)
{
    const QString email = uniqueEmail("ali");
    const auto up = call("POST", "/auth/v1/signup", QJsonObject{{"email", email}, {"password", "secret-123"},
                                                              {"data", QJsonObject{{"full_name", "Ali"}, {"phone", "03001234567"}}}});
    ASSERT_EQ(up.status, 200) << up.body.toStdString();
    const QJsonObject user = up.json().object();
    EXPECT_FALSE(user.contains("access_token")) << "no session before the address is proved";
    EXPECT_EQ(user.value("email").toString(), email.toLower());
    EXPECT_EQ(user.value("user_metadata").toObject().value("full_name").toString(), "Ali");

    // The address is new and well formed, so the three-character password is what gets refused;
    // the malformed address on the next line gets 400 instead of 422.
    EXPECT_EQ(call("POST", "/auth/v1/signup", QJsonObject{{"email", uniqueEmail("x")}, {"password", "123"}}).status, 422);
    EXPECT_EQ(call("POST", "/auth/v1/signup", QJsonObject{{"email", "not-an-address"}, {"password", "secret-123"}}).status, 400);

    const auto verified = call("POST", "/auth/v1/verify", QJsonObject{{"type", "signup"}, {"email", email}, {"token", harness->lastCodeFor(email)}});
    ASSERT_EQ(verified.status, 200) << verified.body.toStdString();
    EXPECT_EQ(verified.json().object().value("user").toObject().value("id").toString(), user.value("id").toString())
        << "the account is the one the sign-up answered";
    // Must come after the verify step, since it is the confirmed state of the address that is
    // being tested. The different password shows that the refusal does not depend on knowing the
    // old one.
    EXPECT_EQ(call("POST", "/auth/v1/signup", QJsonObject{{"email", email}, {"password", "other-123"}}).status, 422)
        << "a confirmed address is taken";

    // The address goes in upper case on purpose: sign-in has to find the account whatever the
    // case, and the account still answers with the lower-case form.
    const auto in = call("POST", "/auth/v1/token?grant_type=password", QJsonObject{{"email", email.toUpper()}, {"password", "secret-123"}});
    ASSERT_EQ(in.status, 200);
    const QString token = in.json().object().value("access_token").toString();
    const auto me = call("GET", "/auth/v1/user", {}, token);
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.json().object().value("email").toString(), email.toLower());

    const auto wrong = call("POST", "/auth/v1/token?grant_type=password", QJsonObject{{"email", email}, {"password", "nope-nope"}});
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.json().object().value("code").toString(), "invalid_credentials");
}

TEST_F(AuthTest, EmailCodesThroughTheOutbox)
{
    const QString email = uniqueEmail("khalid");
    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", email}, {"create_user", true}}).status, 200);
    const QString code = harness->lastCodeFor(email);
    ASSERT_EQ(code.size(), 6);
    // Picks a six-digit code that is sure to differ from the real one, even if that happens to be
    // 000000.
    const QString wrongCode = code == "000000" ? "111111" : "000000";

    // One wrong try must not use up the code, because the right one is still expected to work
    // straight after.
    const auto bad = call("POST", "/auth/v1/verify", QJsonObject{{"type", "email"}, {"email", email}, {"token", wrongCode}});
    EXPECT_EQ(bad.status, 403);
    const auto ok = call("POST", "/auth/v1/verify", QJsonObject{{"type", "email"}, {"email", email}, {"token", code}});
    ASSERT_EQ(ok.status, 200) << ok.body.toStdString();
    EXPECT_FALSE(ok.json().object().value("access_token").toString().isEmpty());
    EXPECT_EQ(call("POST", "/auth/v1/verify", QJsonObject{{"type", "email"}, {"email", email}, {"token", code}}).status, 403)
        << "a code works once";

    // With create_user false, an address that has no account is refused rather than signed up.
    EXPECT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", uniqueEmail("nobody")}, {"create_user", false}}).status, 422);
}

TEST_F(AuthTest, ExpiredAndTooManyCodes)
{
    const QString email = uniqueEmail("sana");
    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", email}}).status, 200);
    QString code = harness->lastCodeFor(email);
    // Moves the expiry one second into the past instead of waiting for it. The row is matched by
    // the lower-cased address.
    harness->sql(QStringLiteral("UPDATE auth.otp_codes SET expires_at = now() - interval '1 second' WHERE email = '%1'").arg(email.toLower()));
    const auto expired = call("POST", "/auth/v1/verify", QJsonObject{{"type", "email"}, {"email", email}, {"token", code}});
    EXPECT_EQ(expired.status, 403);
    // A wrong code also answers 403, so the error code is what shows that expiry was the reason.
    EXPECT_EQ(expired.json().object().value("code").toString(), "otp_expired");

    ASSERT_EQ(call("POST", "/auth/v1/otp", QJsonObject{{"email", email}}).status, 200);
    code = harness->lastCodeFor(email);
    const QString wrongCode = code == "000000" ? "111111" : "000000";
    // Keeps only the status of the latest try, so after the loop it holds the fifth one; the four
    // before it are not checked.
    int last = 0;
    for (int i = 0; i < 5; ++i)
        last = call("POST", "/auth/v1/verify", QJsonObject{{"type", "email"}, {"email", email}, {"token", wrongCode}}).status;
    EXPECT_EQ(last, 429) << "the fifth wrong try ends the code";
    // Any refusal will do here, so the check is only that the status is not 200.
    EXPECT_NE(call("POST", "/auth/v1/verify", QJsonObject{{"type", "email"}, {"email", email}, {"token", code}}).status, 200)
        << "not even the right code works afterwards";
}

TEST_F(AuthTest, RefreshTokensRotateAndAReusedOneEndsItsOwnSession)
{
    Owner o = newOwner("Bilal");
    // The same owner on another PC: a session of its own.
    const QJsonObject otherPc = signInByCode(o.email);
    const auto first = call("POST", "/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", o.refreshToken}});
    ASSERT_EQ(first.status, 200);
    const QString next = first.json().object().value("refresh_token").toString();
    EXPECT_NE(next, o.refreshToken);

    // Presenting the spent token again is itself the step that revokes the session, so it has to
    // come before the newer token is tried. Tried first, the newer one would simply be exchanged
    // for another.
    EXPECT_EQ(call("POST", "/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", o.refreshToken}}).status, 400)
        << "an old token is refused";
    EXPECT_EQ(call("POST", "/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", next}}).status, 400)
        << "and its reuse revoked the newer one too";
    EXPECT_EQ(call("POST", "/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", otherPc.value("refresh_token")}}).status, 200)
        << "the owner's other PC is not signed out by one leaked chain";
}

TEST_F(AuthTest, SignOutRevokesAndBadTokensAreRefused)
{
    Owner o = newOwner("Dua");
    EXPECT_EQ(call("POST", "/auth/v1/logout", {}, o.accessToken).status, 204);
    // Signing out with the access token must also end the refresh token of the same session, or
    // the session could be renewed afterwards.
    EXPECT_EQ(call("POST", "/auth/v1/token?grant_type=refresh_token", QJsonObject{{"refresh_token", o.refreshToken}}).status, 400);

    QString tampered = o.accessToken;
    // Swaps in a letter that is sure to differ. The second to last character is used because the
    // last one of a base64url signature can carry unused bits, and changing only those could leave
    // the decoded bytes the same.
    tampered[tampered.size() - 2] = tampered[tampered.size() - 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, tampered).status, 401);
    EXPECT_EQ(call("GET", "/rest/v1/customers", {}, "not.a.jwt").status, 401);
    // These two requests use httpCall with the full address, so they choose their own headers:
    // none at first, then an apikey with a wrong value.
    EXPECT_EQ(httpCall("GET", harness->baseUrl() + "/rest/v1/customers").status, 401) << "no key";
    EXPECT_EQ(httpCall("GET", harness->baseUrl() + "/rest/v1/customers", {}, {{"apikey", "wrong"}}).status, 401);
}

} // namespace
} // namespace tv::test
