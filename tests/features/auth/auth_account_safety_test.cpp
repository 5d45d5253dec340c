// What the sign-in store allows without a signed-in user or for another account: a PIN opens
// nobody's session, codes go only to the account's own address, a change of PIN after the
// short while past unlocking asks for the current one, and a profile is looked up by the exact
// forms of its number. The backend, where one is needed, is a canned loopback server.
#include "core/backend/backend_client.h"
#include "core/config/build_settings.h"
#include "core/security/quarn_mtd_shield.h"
#include "features/auth/state/auth_notifier.h"
#include "support/fake_clock.h"
#include "support/test_app.h"
#include "core/backend/loopback_http_server.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Drives the sign-in store through restarts of the app, with the session and PIN placed in fake
// secure storage and a loopback server giving canned replies. A test fills the storage and the
// replies first, because the restore reads them while starting, then calls the store and checks
// its answer, its state and the requests that reached the server. Tests that count requests wait
// until the restore's background work is over.
UserProfile sana()
{
    return UserProfile{.id = "5c8e1f20-3a4b-4c6d-8e9f-0a1b2c3d4e5f", .fullName = "Sana Iqbal", .mobileNumber = "03001234567",
                       .email = "sana@kiryana.pk"};
}

// The session as secure storage holds it under user_session: the profile as compact JSON.
QString sessionText(const UserProfile& p)
{
    return QString::fromUtf8(QJsonDocument(p.toJson()).toJson(QJsonDocument::Compact));
}

class AuthAccountSafetyTest : public test::AppTest {
protected:
    // A reference to the live storage, so what a test inserts is there for the next start and what
    // the store writes can be read back.
    QHash<QString, QString>& secure() { return test::fakeSecureStorage().values; }
    // The next start of the app, with the client pointed at the loopback server when asked.
    const AuthState& start(bool withBackend = false)
    {
        // Storage and replies must be set before this call, since the restore runs during the
        // start. The backend client is initialised before the store is fetched below, so that the
        // restore can already use it.
        restartApp();
        if (withBackend)
            test::run(BackendClient::instance().initialize(BuildSettings{server.url(), QStringLiteral("pk-test")}));
        auto& auth = authProvider();
        // Waits for the restore to settle. An EXPECT is used because a fatal assertion cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(test::waitUntil([&] { return !auth.state().isLoading; }));
        return auth.state();
    }
    // Writes both entries a PIN consists of, the enabled flag and the hash, as if it had been set
    // in an earlier run.
    void storePin(const QString& pin)
    {
        secure().insert("pin_enabled", "true");
        secure().insert("user_pin_hash", QuarnMtdShield::hashPinMemoryHard(pin));
    }
    // Matches by prefix, because a request's target also carries its query string.
    QList<test::LoopbackHttpServer::Request> requestsTo(const QByteArray& path) const
    {
        QList<test::LoopbackHttpServer::Request> out;
        for (const auto& r : server.requests)
            if (r.target.startsWith(path))
                out << r;
        return out;
    }
    QString error() { return authProvider().state().errorMessage.value_or(QString()); }

    test::LoopbackHttpServer server;
};

// The PIN is stored but no session is, so the start leaves no current user. Even the right PIN
// must then fail, with the same message and the same count as a wrong one, and confirming it must
// not open the way to a change of PIN.
TEST_F(AuthAccountSafetyTest, APinLeftOnThePcOpensNoSessionWithoutItsUser)
{
    storePin("1234");
    const AuthState& s = start();
    ASSERT_FALSE(s.currentUser);
    auto& auth = authProvider();
    EXPECT_FALSE(test::run(auth.verifyPin("1234"))) << "the right PIN, but nobody to unlock";
    EXPECT_FALSE(auth.state().isAuthenticated);
    EXPECT_FALSE(auth.state().isPinVerified);
    EXPECT_EQ(error(), "Incorrect PIN. Access Denied.") << "answered like a wrong PIN, so it tells a guesser nothing";
    EXPECT_EQ(test::run(auth.wrongPinAttempts()), 1) << "and counted like one";
    EXPECT_FALSE(test::run(auth.confirmCurrentPin("1234")));
    EXPECT_FALSE(auth.mayChangePin());
}

TEST_F(AuthAccountSafetyTest, ACodeIsSentOnlyToTheSignedInAccountsOwnAddress)
{
    const QString refused = "This is not the e-mail address of the account on this PC. Please enter the address you registered with.";
    struct Row {
        const char* what;
        bool signedIn;
        const char* address;
        bool recovery;
        bool sent;
    };
    const Row rows[] = {
        {"recovery for another address", true, "khalid@bazaar.pk", true, false},
        {"the challenge for another address", true, "khalid@bazaar.pk", false, false},
        {"recovery for the account's own address, in another case", true, "  SANA@kiryana.pk ", true, true},
        {"the challenge for the account's own address", true, "sana@kiryana.pk", false, true},
        {"nobody signed in: the login screen's recovery may name any account", false, "khalid@bazaar.pk", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from empty storage, so the session of the row before does not leak into
        // the signed-out case.
        secure().clear();
        if (row.signedIn)
            secure().insert("user_session", sessionText(sana()));
        // The restore's own profile look-ups find nothing and are over before the code is asked for.
        server.replies = {{200, "[]"}, {200, "[]"}};
        start(true);
        auto& auth = authProvider();
        // The restore must be finished before the request list is cleared and the reply replaced;
        // a late look-up could otherwise use up the reply meant for the code.
        ASSERT_TRUE(test::waitUntil([&] { return !auth.backgroundWorkRunning(); }));
        server.requests.clear();
        server.replies = {{200, "{}"}};
        const bool answer = test::run(row.recovery ? auth.sendForgotPinOtp(row.address) : auth.sendPinChallengeOtp(row.address));
        EXPECT_EQ(answer, row.sent) << error().toStdString();
        EXPECT_FALSE(auth.state().isLoading);
        const auto sent = requestsTo("/auth/v1/otp");
        if (!row.sent) {
            EXPECT_EQ(error(), refused);
            EXPECT_TRUE(sent.isEmpty()) << "refused before anything is sent";
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(QJsonDocument::fromJson(sent.first().body).object().value("email").toString(), QString::fromUtf8(row.address).trimmed());
    }
}

// Unlocking opens a window for changing the PIN. Once it has passed, setupPin refuses until
// confirmCurrentPin succeeds, which opens the window anew and sets the wrong-attempt count back to
// 0.
TEST_F(AuthAccountSafetyTest, AChangeOfPinLongAfterUnlockingAsksForTheCurrentOne)
{
    // The fake clock stands before the app starts, so the unlock and the later checks are timed by
    // it and the window can pass without waiting.
    test::FakeClock clock;
    secure().insert("user_session", sessionText(sana()));
    storePin("1234");
    start();
    auto& auth = authProvider();
    ASSERT_TRUE(test::run(auth.verifyPin("1234")));
    EXPECT_TRUE(auth.mayChangePin()) << "just unlocked";
    clock.advance(AuthNotifier::kPinChangeWindow + 1min);
    EXPECT_FALSE(auth.mayChangePin());
    EXPECT_FALSE(test::run(auth.setupPin("5678"))) << "a change needs the current PIN again";

    EXPECT_FALSE(test::run(auth.confirmCurrentPin("0000")));
    EXPECT_EQ(error(), "Incorrect PIN. Access Denied.");
    EXPECT_EQ(test::run(auth.wrongPinAttempts()), 1) << "a wrong current PIN counts as at the lock";
    EXPECT_FALSE(auth.mayChangePin());

    ASSERT_TRUE(test::run(auth.confirmCurrentPin("1234")));
    EXPECT_EQ(test::run(auth.wrongPinAttempts()), 0);
    EXPECT_TRUE(auth.mayChangePin());
    ASSERT_TRUE(test::run(auth.setupPin("5678")));
    // The new PIN must match the stored hash, which shows that the change reached storage and not
    // just the state.
    EXPECT_TRUE(QuarnMtdShield::verifyPinMemoryHard("5678", secure().value("user_pin_hash")));
    EXPECT_TRUE(auth.state().isPinVerified);
}

// Only the exact stored forms of the owner's number: a looser match could return another
// subscriber's profile, whose name and picture would then show here.
TEST_F(AuthAccountSafetyTest, AProfileIsLookedUpByTheExactFormsOfItsNumberOnly)
{
    // Without an id the profile can only be sought by its number. The spaced "+92 300 1234567"
    // must lead to three forms: 923001234567, 03001234567 and 3001234567.
    UserProfile noId = sana();
    noId.id.reset();
    noId.mobileNumber = "+92 300 1234567";
    secure().insert("user_session", sessionText(noId));
    // More replies than the single look-up expected, so an extra one would be answered and then
    // show up in the count below.
    server.replies = {{200, "[]"}, {200, "[]"}, {200, "[]"}};
    start(true);
    auto& auth = authProvider();
    ASSERT_TRUE(test::waitUntil([&] { return !auth.backgroundWorkRunning(); }));
    const auto asked = requestsTo("/rest/v1/profiles");
    ASSERT_EQ(asked.size(), 1);
    const QString query = QUrl::fromPercentEncoding(asked.first().target.mid(asked.first().target.indexOf('?') + 1));
    // Captures the list inside or=(...), which must begin the query or follow an ampersand, so a
    // parameter whose name merely ends in "or" does not match.
    const QRegularExpression anyOf(QStringLiteral("(?:^|&)or=\\(([^)]*)\\)"));
    const auto match = anyOf.match(query);
    ASSERT_TRUE(match.hasMatch()) << query.toStdString();
    // A set, since the order of the filters does not matter; the comparison still fails on a
    // missing form or an additional one.
    QSet<QString> forms;
    for (const QString& filter : match.captured(1).split(u',')) {
        ASSERT_TRUE(filter.startsWith("mobile_number.eq.")) << filter.toStdString() << ": only equality";
        forms.insert(filter.mid(QStringLiteral("mobile_number.eq.").size()));
    }
    EXPECT_EQ(forms, (QSet<QString>{"923001234567", "03001234567", "3001234567"}));
    // Looks at the whole query, so a pattern match outside the or list is caught too, and "ilike"
    // is covered because it contains "like".
    EXPECT_FALSE(query.contains("like")) << query.toStdString();
}

} // namespace
} // namespace tv
