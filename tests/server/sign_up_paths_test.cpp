// The application's own ways into a new account against the hardened backend: a code first, or
// a sign-up with a generated password and then its code; and the device that typed three wrong
// mobile codes, which still shows the account-blocked page.
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "features/auth/state/auth_notifier.h"
#include "support/backend_app_test.h"

#include <QtCore/QRandomGenerator>

namespace tv {
namespace {

using LoginStep = AuthNotifier::LoginStep;

// The fixture connects the backend client once per test. Some tests call the auth service directly
// through backend(), others go through the app's auth notifier, and codes are read back from the
// harness by email address.
class SignUpPathsTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // Without a harness the client is left unconnected.
        if (harness)
            connectClient();
    }
    BackendAuth& backend() { return BackendClient::instance().auth(); }
};

TEST_F(SignUpPathsTest, CodeFirstAndSignUpWithAGeneratedPasswordBothOpenTheAccount)
{
    struct Path {
        const char* name;
        bool withPassword;
    };
    // Each pass uses a fresh email, so the second path cannot find the account the first one
    // opened.
    for (const Path path : {Path{"a code first", false}, Path{"a sign-up, then its code", true}}) {
        SCOPED_TRACE(path.name);
        const QString email = uniqueEmail("owner");
        // Made on both passes but sent to the server only by signUp, so on the code-first pass it
        // is a password the account never had.
        const QString password = QStringLiteral("generated-") + QString::number(QRandomGenerator::global()->generate64(), 36);
        if (path.withPassword) {
            const auto made = test::run(backend().signUp(email, password, "Nadia Khan", "03001234567"));
            ASSERT_TRUE(made.ok()) << made.errorText().toStdString();
            EXPECT_FALSE(backend().isSignedIn()) << "no session before the code";
        } else {
            ASSERT_TRUE(test::run(backend().signInWithOtp(email, true)).ok());
        }
        // Both paths meet here: the same "signup" kind of code is verified whether or not a
        // password was set.
        const auto verified = test::run(backend().verifyOtp(email, harness->lastCodeFor(email), "signup"));
        ASSERT_TRUE(verified.ok()) << verified.errorText().toStdString();
        const QString uid = verified.value->user.id;

        // The new account writes its first profile with its number.
        const QJsonObject profile{{"id", uid}, {"full_name", "Nadia Khan"}, {"mobile_number", "92300" + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999))}};
        // The row's id is the uid from the verified code. The number is always 12 digits: 92300
        // plus a value from 1000000 to 9999998.
        ASSERT_TRUE(test::run(BackendClient::instance().from("profiles").insert(profile, false).execute()).ok());
        // Ends the session the code opened, so the password attempt below has to succeed or fail
        // by itself.
        test::run(backend().signOut());

        // The vault's password signs in later only where the sign-up set one.
        const auto again = test::run(backend().signInWithPassword(email, password));
        // One check covers both passes: false is expected after a code first, true after the
        // sign-up.
        EXPECT_EQ(again.ok(), path.withPassword) << again.errorText().toStdString();
        if (again.ok()) {
            EXPECT_EQ(again.value->user.id, uid);
        }
        test::run(backend().signOut());
    }
}

TEST_F(SignUpPathsTest, AShopServerWithoutAMailServerTellsTheSignUpItsCodeIsOnItsConsole)
{
    // This server listens only on loopback and has no mail server: it prints its codes.
    ASSERT_TRUE(test::run(backend().signInWithOtp(uniqueEmail("owner"), true)).ok());
    EXPECT_TRUE(backend().lastCodeOnServerConsole());
    ASSERT_TRUE(test::run(backend().signUp(uniqueEmail("owner"), "generated-secret-1", "Nadia Khan", "03001234567")).ok());
    EXPECT_TRUE(backend().lastCodeOnServerConsole());
    EXPECT_FALSE(test::run(backend().signInWithOtp("not an address", true)).ok());
    // The flag was true after the sign-up above, so this shows that a refused request resets it.
    EXPECT_FALSE(backend().lastCodeOnServerConsole()) << "a refused request sent no code anywhere";

    // Cleared first, so a true value below can only have been set during initiateEmailSignup.
    authProvider().setState(authProvider().state().copyWith({.codeOnServerConsole = false}));
    const QString email = uniqueEmail("owner");
    UserProfile pending{.fullName = "Nadia Khan", .mobileNumber = "+92 300 " + QString::number(QRandomGenerator::global()->bounded(1000000, 9999999)),
                        .email = email};
    ASSERT_TRUE(test::run(authProvider().initiateEmailSignup(pending)));
    EXPECT_TRUE(authProvider().state().codeOnServerConsole) << "the sign-up's code page reads it from here";
    EXPECT_EQ(harness->lastCodeFor(email).size(), 6);
}

TEST_F(SignUpPathsTest, TheDeviceThatTypedThreeWrongMobileCodesShowsTheBlockedPage)
{
    const QString email = uniqueEmail("bilal");
    // A 3 and nine digits, ten in all: the sum runs from 100000000 to 999999998, so it never gains
    // or loses a digit.
    const QString mobile = QStringLiteral("3") + QString::number(100000000 + QRandomGenerator::global()->bounded(899999999));
    auto& auth = authProvider();
    const UserProfile pending{.fullName = "Bilal Ahmed", .mobileNumber = "+92 " + mobile, .email = email};
    ASSERT_TRUE(test::run(auth.initiateEmailSignup(pending)));
    ASSERT_TRUE(test::run(auth.verifyEmailOtp(email, harness->lastCodeFor(email), false, false, true)));
    // The account now exists with its number; logging out lets the mobile login start without a
    // session.
    test::run(auth.logout());

    ASSERT_EQ(test::run(auth.loginWithMobile("+92 " + mobile, true)), LoginStep::codeSent);
    // The code for the mobile login is also looked up by email. If it happens to be 000000, 111111
    // is typed instead, so the guess is wrong in every case.
    const QString wrong = harness->lastCodeFor(email) == "000000" ? "111111" : "000000";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(test::run(auth.verifyMobileCode(wrong)));
    EXPECT_TRUE(auth.state().isBlocked);
    // The block is also held in the device's secure storage, as the text "true", besides the
    // notifier's state.
    EXPECT_EQ(test::fakeSecureStorage().values.value("is_account_blocked"), "true");
    EXPECT_TRUE(test::run(auth.isAccountBlocked(email)));
    // The address is lowercased to match the stored one, and the cast makes the boolean readable
    // as "false". A missing row would not pass as unblocked.
    EXPECT_EQ(harness->sql("SELECT is_blocked::text FROM public.profiles WHERE email = lower('" + email + "')"), "false")
        << "the account is only locked for code sign-in, not blocked";
}

} // namespace
} // namespace tv
