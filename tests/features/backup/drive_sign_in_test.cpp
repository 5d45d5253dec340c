/*
 * Walks the Google sign-in from the consent page to stored tokens, with the test acting as the
 * browser. A sign-in is started detached, its consent address is caught from the fake launcher,
 * and a redirect to the local listener then completes or fails it; the PendingSignIn object shows
 * the outcome. The order matters: the redirect address and state are known only after
 * consentPage() has returned. Later tests skip the browser and follow what is kept between runs,
 * across the secure store, the preferences and the account held in memory.
 */
#include "drive_fixture.h"

#include "core/services/preferences.h"
#include "features/backup/models/backup_error.h"
#include "support/fake_clock.h"

namespace tv {
namespace {

using test::browse;

// Adds nothing to the base but a suite name. Tests that need an earlier sign-in store a token
// themselves, so the others begin signed out.
class DriveSignInTest : public test::DriveTest {};

// The state value ties a redirect to the sign-in that asked for it. Wrong, missing or unrelated
// requests must neither finish the sign-in nor use up the listener.
TEST_F(DriveSignInTest, OnlyTheFirstRedirectWithTheRightStateSignsIn)
{
    const auto pending = startSignIn();
    const QUrl consent = consentPage();
    EXPECT_EQ(consent.path(), "/o/oauth2/v2/auth");
    EXPECT_EQ(member(consent, "scope"), "email profile https://www.googleapis.com/auth/drive.file");
    EXPECT_EQ(member(consent, "access_type"), "offline");
    EXPECT_EQ(member(consent, "prompt"), "consent");
    EXPECT_EQ(member(consent, "code_challenge_method"), "S256");
    // The port is picked at run time, so the check stops at the loopback address.
    EXPECT_TRUE(member(consent, "redirect_uri").startsWith("http://127.0.0.1:"));
    const QString state = member(consent, "state");
    EXPECT_GE(state.size(), 43);
    const QString code = google.authorize(consent);
    ASSERT_FALSE(code.isEmpty());

    // Requests that are not the awaited redirect are refused and leave the sign-in waiting.
    for (const QUrl& stray : {redirect(consent, {{"code", code}, {"state", "forged"}}), redirect(consent, {{"code", code}}),
                              QUrl(member(consent, "redirect_uri") + "/favicon.ico")}) {
        EXPECT_EQ(browse(stray).status, 400) << qPrintable(stray.toString());
        // Lets queued events run first; without this, a sign-in wrongly set going by the stray
        // request might not have finished yet and would go unnoticed.
        test::settle();
        EXPECT_FALSE(pending->done) << qPrintable(stray.toString());
    }

    // The code still works although two strays carried it, so those requests did not spend it.
    const test::PageAnswer page = browse(redirect(consent, {{"code", code}, {"state", state}}));
    EXPECT_EQ(page.status, 200);
    EXPECT_TRUE(page.body.contains("Google Drive Connected!"));
    // The page and the end of the sign-in are separate events, so the test waits for the second
    // before reading the account.
    ASSERT_TRUE(test::waitUntil([&] { return pending->done; }));
    ASSERT_TRUE(pending->account.has_value()) << qPrintable(pending->error);
    EXPECT_EQ(pending->account->email, "owner@example.com");
    EXPECT_EQ(pending->account->displayName, "Ayesha Khan");
    EXPECT_EQ(pending->account->id, "g-1001");
    EXPECT_EQ(service().currentAccount()->accessToken, pending->account->accessToken);

    // The tokens are in the secure store only; the public details in the preferences.
    EXPECT_FALSE(test::fakeSecureStorage().values.value(drive_keys::refreshToken).isEmpty());
    EXPECT_EQ(test::fakeSecureStorage().values.value(drive_keys::accessToken), pending->account->accessToken);
    // The preferences are checked for the absence of both tokens, since a copy left there would
    // sit outside the secure store.
    EXPECT_FALSE(context().preferences().contains(drive_keys::refreshToken));
    EXPECT_FALSE(context().preferences().contains(drive_keys::accessToken));
    EXPECT_EQ(context().preferences().getString(drive_keys::email), "owner@example.com");

    // Status 0 is browse()'s sign that no HTTP answer came, even for a redirect with the right
    // code and state.
    EXPECT_EQ(browse(redirect(consent, {{"code", code}, {"state", state}})).status, 0) << "the listener serves one redirect";
}

// The reason comes from the address and is shown in an HTML page, so markup in it must appear as
// text. The second case would otherwise put a script element into the page.
TEST_F(DriveSignInTest, RefusedConsentFailsWithTheEscapedReason)
{
    struct Case {
        const char* error;
        const char* shown;
    } cases[] = {
        {"access_denied", "Authorization failed or canceled: access_denied"},
        {"<script>alert('x')</script>", "Authorization failed or canceled: &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
    };
    for (const Case& c : cases) {
        // consentPage() returns the first launched address, so without clearing, the second round
        // would get the first round's page and its outdated state.
        test::fakeUrlLauncher().launched.clear();
        const auto pending = startSignIn();
        const QUrl consent = consentPage();
        const test::PageAnswer page = browse(redirect(consent, {{"error", c.error}, {"state", member(consent, "state")}}));
        // A refusal still carries the right state, so it is the awaited redirect and gets a normal
        // page, unlike the strays that get 400.
        EXPECT_EQ(page.status, 200) << c.error;
        EXPECT_TRUE(page.body.contains(c.shown)) << c.error << ": " << page.body.constData();
        EXPECT_FALSE(page.body.contains("<script>alert")) << c.error;
        ASSERT_TRUE(test::waitUntil([&] { return pending->done; }));
        // The error handed to the app keeps the reason unescaped; escaping belongs to the page
        // alone.
        EXPECT_EQ(pending->error, QStringLiteral("Google Drive authorization was canceled or failed: ") + c.error);
        EXPECT_FALSE(test::fakeSecureStorage().values.contains(drive_keys::refreshToken)) << c.error;
    }
}

// The state is correct here, so the listener accepts the redirect. What stops the sign-in is the
// token exchange, because the code was issued for a different proof key.
TEST_F(DriveSignInTest, ACodeOfAnotherSignInIsNotExchanged)
{
    const auto pending = startSignIn();
    const QUrl consent = consentPage();
    // A code Google gave for another request (another proof key), carried with this sign-in's state.
    QUrl other = consent;
    QUrlQuery q(other);
    // Adding an item does not replace one of the same name, so the old challenge is removed first;
    // otherwise the query would carry both.
    q.removeQueryItem("code_challenge");
    q.addQueryItem("code_challenge", "someone-elses-challenge-0000000000000000000");
    other.setQuery(q);
    browse(redirect(consent, {{"code", google.authorize(other)}, {"state", member(consent, "state")}}));
    ASSERT_TRUE(test::waitUntil([&] { return pending->done; }));
    // The 400 shows that the refusal came from the token endpoint and was passed on to the caller.
    EXPECT_TRUE(pending->error.startsWith("Failed to retrieve token (400): ")) << qPrintable(pending->error);
    EXPECT_FALSE(service().currentAccount().has_value());
}

TEST_F(DriveSignInTest, NoRedirectWithinTheWaitTimesOut)
{
    // The fake clock is set up before the sign-in starts, so the wait is measured on it from the
    // beginning and the test need not take minutes.
    test::FakeClock clock;
    const auto pending = startSignIn();
    const QUrl consent = consentPage();
    // At 299 seconds the sign-in must still be waiting; one more second makes 300 and ends it. The
    // two steps pin the limit from both sides.
    clock.advance(std::chrono::seconds(299));
    test::settle();
    EXPECT_FALSE(pending->done);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(test::waitUntil([&] { return pending->done; }));
    EXPECT_EQ(pending->error, "Google Sign-In timed out. Please try again.");
    // The state is the right one, so a closed listener is the reason that nothing answers.
    EXPECT_EQ(browse(redirect(consent, {{"code", "late"}, {"state", member(consent, "state")}})).status, 0) << "the listener is closed";
}

// Renews without a browser from a stored refresh token, then follows what a revoked token means
// within the same run and after a restart.
TEST_F(DriveSignInTest, RenewalUsesTheStoredRefreshToken)
{
    // A token an older installation left in the preferences moves into the secure store.
    context().preferences().setValue(drive_keys::refreshToken, google.issueRefreshToken());
    context().preferences().setValue(drive_keys::email, "owner@example.com");
    const auto account = test::run(service().checkSilentSignIn());
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->email, "owner@example.com");
    // A renewal gives this fixed id, not the account id that a full sign-in reads from Google.
    EXPECT_EQ(account->id, "desktop_user");
    // The token is moved, not copied: it must be gone from the preferences once the secure store
    // has it.
    EXPECT_FALSE(context().preferences().contains(drive_keys::refreshToken));
    EXPECT_FALSE(test::fakeSecureStorage().values.value(drive_keys::refreshToken).isEmpty());

    // A revoked token: the account of this run stays in use; a fresh start must connect again.
    google.revokeRefreshTokens();
    EXPECT_FALSE(test::run(service().checkSilentSignIn()).has_value());
    // The failed renewal does not clear the account held in memory, so listing goes on working
    // until the app is restarted.
    EXPECT_NO_THROW(test::run(service().listDriveBackups()));
    restartApp();
    pointAtStandIn(service());
    try {
        test::run(service().listDriveBackups());
        ADD_FAILURE() << "listed without a sign-in";
    } catch (const BackupError& e) {
        EXPECT_EQ(e.text(), "Please connect your Google Drive account first.");
    }
}

TEST_F(DriveSignInTest, SignOutForgetsTheAccountButNotTheLastBackupTime)
{
    signedInBefore();
    context().preferences().setValue(drive_keys::email, "owner@example.com");
    context().preferences().setValue(drive_keys::lastBackupTime, "2026-01-10T10:00:00.000");
    // Signing in first puts an account in memory and an access token in the store, so there is
    // something for the sign-out to remove.
    ASSERT_TRUE(test::run(service().checkSilentSignIn()).has_value());
    test::run(service().signOut());
    EXPECT_FALSE(service().currentAccount().has_value());
    EXPECT_FALSE(test::fakeSecureStorage().values.contains(drive_keys::refreshToken));
    EXPECT_FALSE(test::fakeSecureStorage().values.contains(drive_keys::accessToken));
    EXPECT_FALSE(context().preferences().contains(drive_keys::email));
    // The time of the last backup describes the data on this device, so it outlives the account.
    EXPECT_TRUE(test::run(service().getLastBackupTime()).has_value());
}

} // namespace
} // namespace tv
