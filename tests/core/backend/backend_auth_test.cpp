/*
 * Drives the sign-in session through its whole life against a canned loopback server, a fake clock
 * and a fake secure store: sign-in, storage, restore after a restart, renewal, refusal and
 * sign-out. A test queues the server's replies in the order the requests will come, runs the
 * client, then checks the requests received, the client's state and what the store holds. Time
 * moves only when a test advances the clock or writes an expiry in the past. A restart drops the
 * running app but keeps the store, which is how a saved session reaches the next start.
 */
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/services/preferences.h"
#include "loopback_http_server.h"
#include "support/fake_clock.h"
#include "support/test_app.h"

#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtNetwork/QTcpServer>

namespace tv {
namespace {

using namespace std::chrono_literals;

// Checks the pure time arithmetic of a session, with no server. Whether a token needs renewal is
// asked twice, with no lead and with the client's lead, and the wait until renewal is the time
// left less that lead.
TEST(BackendSessionTest, RefreshDecisionFollowsTheClock)
{
    test::FakeClock clock;
    const qint64 now = clock.now().toSecsSinceEpoch();
    struct Case {
        qint64 expiresAt;
        bool expired, nearExpiry;
        qint64 dueSeconds;
    };
    // The rows imply a lead of 60 seconds: 3600 seconds left gives a wait of 3540, and 61 left
    // gives 1. With 30 left the wait is 0 rather than -30. A token whose expiry equals the present
    // second already counts as expired.
    const Case cases[] = {
        {now + 3600, false, false, 3540},
        {now + 61, false, false, 1},
        {now + 30, false, true, 0},
        {now, true, true, 0},
        {now - 5, true, true, 0},
        {0, false, false, 0}, // expiry unknown: renewed only when the server refuses the token
    };
    for (const Case& c : cases) {
        BackendSession s;
        s.expiresAt = c.expiresAt;
        EXPECT_EQ(s.needsRefresh(clock.now()), c.expired) << c.expiresAt - now;
        EXPECT_EQ(s.needsRefresh(clock.now(), BackendAuth::kRefreshLead), c.nearExpiry) << c.expiresAt - now;
        // With an unknown expiry there is no wait to compute, so the 0 in that row's last column
        // is not checked.
        if (c.expiresAt > 0) {
            EXPECT_EQ(s.refreshDue(clock.now(), BackendAuth::kRefreshLead), std::chrono::seconds(c.dueSeconds)) << c.expiresAt - now;
        }
    }
    // The answer's absolute expiry lies two hours in the past, as from a server whose clock is
    // behind. The relative lifetime wins over it and is added to the local time; the absolute one
    // counts only when no lifetime is given, as in the next check.
    const auto skewed = BackendSession::fromJson({{"expires_in", 3600}, {"expires_at", now - 7200}});
    EXPECT_EQ(skewed.expiresAt, now + 3600) << "the lifetime counts on this device's clock";
    EXPECT_EQ(BackendSession::fromJson({{"expires_at", now + 5}}).expiresAt, now + 5);
}

// Gives each test a fresh app, a fake clock and a loopback server. Tests initialize the client
// themselves, because some must first fill the secure store or point at another address.
class BackendAuthTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_clock = std::make_unique<test::FakeClock>();
    }
    void TearDown() override
    {
        // The app goes down while the fake clock is still in place; the clock is released after
        // it.
        AppTest::TearDown();
        m_clock.reset();
    }
    BackendClient& client() { return BackendClient::instance(); }
    // Builds the answer from the session's own JSON form and adds the relative lifetime that a
    // token answer carries. The expiry counts from the fake clock, so a lifetime of 3600 runs out
    // exactly when a test advances the clock by 3600 seconds.
    QByteArray sessionAnswer(const QString& access, const QString& refresh, qint64 expiresIn) const
    {
        BackendSession s;
        s.accessToken = access;
        s.refreshToken = refresh;
        s.expiresAt = m_clock->now().toSecsSinceEpoch() + expiresIn;
        s.user = {QStringLiteral("u1"), QStringLiteral("ali@example.com"), {{"full_name", "Ali"}}, QStringLiteral("2026-01-01T00:00:00Z")};
        QJsonObject answer = s.toJson();
        answer.insert("expires_in", expiresIn);
        return QJsonDocument(answer).toJson(QJsonDocument::Compact);
    }
    // Reads the session straight from the fake store, past the client. A missing entry gives an
    // empty object.
    QJsonObject stored() const
    {
        return QJsonDocument::fromJson(test::fakeSecureStorage().values.value(BackendAuth::kStoreKey).toUtf8()).object();
    }
    std::unique_ptr<test::FakeClock> m_clock;
    test::LoopbackHttpServer server;
};

// Signs in, looks at where the tokens were written, then restarts the app and expects the same
// session without another request.
TEST_F(BackendAuthTest, SessionLivesInTheSecureStoreAndComesBackAtStart)
{
    test::run(client().initialize({server.url(), QStringLiteral("pk-test")}));
    QList<AuthChange> changes;
    QObject::connect(&client().auth(), &BackendAuth::authStateChanged, [&](AuthChange c) { changes << c; });
    // The first reply answers the sign-in, the second the customers read further down.
    server.replies = {{200, sessionAnswer("jwt-1", "refresh-secret-1", 3600)}, {200, "[]"}};

    const auto signedIn = test::run(client().auth().signInWithPassword("ali@example.com", "pass-1234"));
    ASSERT_TRUE(signedIn.ok()) << signedIn.errorText().toStdString();
    EXPECT_EQ(changes, QList<AuthChange>{AuthChange::SignedIn});
    EXPECT_EQ(signedIn.value->user.userMetadata.value("full_name").toString(), "Ali");
    const auto& signIn = server.requests.first();
    EXPECT_EQ(signIn.target, "/auth/v1/token?grant_type=password");
    EXPECT_EQ(QJsonDocument::fromJson(signIn.body).object(), (QJsonObject{{"email", "ali@example.com"}, {"password", "pass-1234"}}));
    // Nobody is signed in yet, so the sign-in request itself must carry no bearer token.
    EXPECT_FALSE(signIn.headers.contains("authorization"));

    EXPECT_EQ(stored(), signedIn.value->toJson());
    // The tokens belong in the secure store alone, so neither may turn up in the plain preferences
    // file. A file that can't be opened reads as empty here.
    QFile prefs(context().preferences().filePath());
    const QByteArray prefsText = prefs.open(QIODevice::ReadOnly) ? prefs.readAll() : QByteArray();
    EXPECT_FALSE(prefsText.contains("refresh-secret-1"));
    EXPECT_FALSE(prefsText.contains("jwt-1"));

    test::run(client().from("customers").select().execute());
    EXPECT_EQ(server.requests.last().headers.value("authorization"), "Bearer jwt-1");

    const BackendSession before = *signedIn.value;
    restartApp();
    test::run(client().initialize({server.url(), QStringLiteral("pk-test")}));
    test::run(client().auth().restoreSession());
    ASSERT_TRUE(client().auth().session());
    EXPECT_EQ(*client().auth().session(), before);
    // The two requests are the sign-in and the customers read, both from before the restart.
    EXPECT_EQ(server.requests.size(), 2) << "a live session is not renewed at start";
}

// Two requests that meet an expired token together must share one renewal. A second renewal would
// spend a refresh token that the first has already replaced.
TEST_F(BackendAuthTest, ExpiredTokenIsRenewedOnceBeforeTheRequests)
{
    test::run(client().initialize({server.url(), QStringLiteral("pk-test")}));
    server.replies = {{200, sessionAnswer("jwt-1", "refresh-1", 3600)}, {200, sessionAnswer("jwt-2", "refresh-2", 3600)}, {200, "[]"}, {200, "[]"}};
    ASSERT_TRUE(test::run(client().auth().signInWithPassword("ali@example.com", "pass-1234")).ok());
    // Lands exactly on the expiry, which counts as expired.
    m_clock->advance(3600s);

    // Both are started before either is waited for, so the second asks while the renewal may still
    // be under way.
    auto first = client().from("customers").select().execute();
    auto second = client().from("suppliers").select().execute();
    EXPECT_TRUE(test::run(std::move(first)).ok());
    EXPECT_TRUE(test::run(std::move(second)).ok());
    // Four requests in all: the sign-in, one renewal and the two reads. The reads come after the
    // renewal and carry the new token, and the new refresh token has replaced the old one in the
    // store.
    ASSERT_EQ(server.requests.size(), 4);
    EXPECT_EQ(server.requests[1].target, "/auth/v1/token?grant_type=refresh_token");
    EXPECT_EQ(QJsonDocument::fromJson(server.requests[1].body).object().value("refresh_token").toString(), "refresh-1");
    EXPECT_EQ(server.requests[2].headers.value("authorization"), "Bearer jwt-2");
    EXPECT_EQ(server.requests[3].headers.value("authorization"), "Bearer jwt-2");
    EXPECT_EQ(stored().value("refresh_token").toString(), "refresh-2");
}

// Separates a server that says no from one that can't be reached. Only the first is an answer
// about the session, so a shop that starts offline stays signed in.
TEST_F(BackendAuthTest, RefusedRenewalSignsOutButAnUnreachableServerDoesNot)
{
    BackendSession saved = BackendSession::fromJson(QJsonDocument::fromJson(sessionAnswer("jwt-old", "refresh-old", 3600)).object());
    // Set by hand after parsing, because parsing counts the 3600-second lifetime from now and
    // would give a live session. Being 10 seconds past expiry forces a renewal on restore.
    saved.expiresAt = m_clock->now().toSecsSinceEpoch() - 10;
    test::fakeSecureStorage().values.insert(BackendAuth::kStoreKey, QJsonDocument(saved.toJson()).toJson());

    // Listening on port 0 lets the system pick a free port; closing it again leaves an address
    // where connections are refused at once.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    test::run(client().initialize({unreachable, QStringLiteral("pk-test")}));
    test::run(client().auth().restoreSession());
    EXPECT_TRUE(client().auth().isSignedIn()) << "offline keeps the session";

    // The second start reads the same saved session, which the offline start must have left in the
    // store.
    restartApp();
    server.replies = {{400, R"({"error":"invalid_grant","error_description":"Refresh token revoked"})"}};
    test::run(client().initialize({server.url(), QStringLiteral("pk-test")}));
    test::run(client().auth().restoreSession());
    EXPECT_FALSE(client().auth().isSignedIn());
    EXPECT_FALSE(test::fakeSecureStorage().values.contains(BackendAuth::kStoreKey));
}

// A counter the owner paused is refused its renewal until it is resumed: it stays signed in and
// renews later with the same token. Any other refusal of the same status ends the session.
TEST_F(BackendAuthTest, APausedCounterKeepsItsSessionAndRenewsOnceResumed)
{
    struct Case {
        const char* name;
        QByteArray refusal;
        bool kept;
    };
    // Both refusals come with status 403, so the code in the body is what decides between keeping
    // and ending the session.
    const Case cases[] = {
        {"paused by the owner", R"({"code":"device_paused","message":"This counter is paused by the owner"})", true},
        {"account blocked", R"({"code":"user_banned","message":"Account is blocked"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackendSession saved = BackendSession::fromJson(QJsonDocument::fromJson(sessionAnswer("jwt-old", "refresh-old", 3600)).object());
        saved.expiresAt = m_clock->now().toSecsSinceEpoch() - 10;
        // Puts the store back to the same expired session with no ended mark, since an earlier row
        // leaves a renewed session behind. The restart then makes the client read it afresh.
        auto& store = test::fakeSecureStorage().values;
        store.insert(BackendAuth::kStoreKey, QJsonDocument(saved.toJson()).toJson());
        store.remove(BackendAuth::kEndedKey);
        restartApp();
        server.requests.clear();
        server.replies = {{403, c.refusal}};
        test::run(client().initialize({server.url(), QStringLiteral("pk-test")}));
        test::run(client().auth().restoreSession());
        ASSERT_EQ(server.requests.size(), 1);
        EXPECT_EQ(client().auth().isSignedIn(), c.kept);
        EXPECT_EQ(store.contains(BackendAuth::kStoreKey), c.kept);
        EXPECT_EQ(client().auth().endedByServer(), !c.kept) << "said on every page only when the session is gone";
        EXPECT_EQ(store.contains(BackendAuth::kEndedKey), !c.kept);
        if (!c.kept)
            continue;

        // Resumed: the next renewal goes through.
        server.replies = {{200, sessionAnswer("jwt-new", "refresh-new", 3600)}};
        // The kept session is still past its expiry, so this sends a renewal with the old refresh
        // token. That works only if the refusal left the token untouched.
        test::run(client().auth().ensureFresh());
        ASSERT_EQ(server.requests.size(), 2);
        EXPECT_EQ(QJsonDocument::fromJson(server.requests[1].body).object().value("refresh_token").toString(), "refresh-old");
        EXPECT_EQ(client().auth().accessToken(), "jwt-new");
        EXPECT_EQ(stored().value("refresh_token").toString(), "refresh-new");
    }
}

// Sign-out reports the server's failure, yet the local session is dropped all the same.
TEST_F(BackendAuthTest, SignOutForgetsTheSessionEvenWhenTheServerIsDown)
{
    test::run(client().initialize({server.url(), QStringLiteral("pk-test")}));
    server.replies = {{200, sessionAnswer("jwt-1", "refresh-1", 3600)}, {503, ""}};
    ASSERT_TRUE(test::run(client().auth().signInWithPassword("ali@example.com", "pass-1234")).ok());
    bool signedOut = false;
    // Connected after the sign-in, so that change is not seen here.
    QObject::connect(&client().auth(), &BackendAuth::authStateChanged, [&](AuthChange c) { signedOut = c == AuthChange::SignedOut; });

    const auto result = test::run(client().auth().signOut());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(server.requests.last().target, "/auth/v1/logout");
    // The logout has to be sent with the session's token, so the token may be forgotten only after
    // the request is built.
    EXPECT_EQ(server.requests.last().headers.value("authorization"), "Bearer jwt-1");
    EXPECT_TRUE(signedOut);
    EXPECT_FALSE(client().auth().isSignedIn());
    EXPECT_FALSE(test::fakeSecureStorage().values.contains(BackendAuth::kStoreKey));
}

// Walks through sign-up, a code request and code verification, and checks the JSON sent for each.
// The session begins with the verification, the one answer here that carries tokens.
TEST_F(BackendAuthTest, OtpAndSignUpBodies)
{
    test::run(client().initialize({server.url(), QStringLiteral("pk-test")}));
    server.replies = {{200, R"({"id":"u9","email":"sara@example.com"})"}, {200, "{}"}, {200, sessionAnswer("jwt-1", "refresh-1", 3600)}};
    const auto user = test::run(client().auth().signUp("sara@example.com", "pw-123456", "Sara", "+923001112223"));
    ASSERT_TRUE(user.ok());
    EXPECT_EQ(user.value->id, "u9");
    EXPECT_FALSE(client().auth().isSignedIn()) << "confirmation pending: no session yet";
    EXPECT_TRUE(test::run(client().auth().signInWithOtp("sara@example.com", false)).ok());
    EXPECT_TRUE(test::run(client().auth().verifyOtp("sara@example.com", "123456")).ok());
    EXPECT_TRUE(client().auth().isSignedIn());

    // Indexes follow the order of the calls: 0 is the sign-up, 1 the code request, 2 the
    // verification.
    const auto body = [&](int i) { return QJsonDocument::fromJson(server.requests[i].body).object(); };
    EXPECT_EQ(body(0).value("data").toObject(), (QJsonObject{{"full_name", "Sara"}, {"phone", "+923001112223"}}));
    EXPECT_EQ(body(1), (QJsonObject{{"email", "sara@example.com"}, {"create_user", false}}));
    EXPECT_EQ(body(2), (QJsonObject{{"type", "email"}, {"email", "sara@example.com"}, {"token", "123456"}}));
    EXPECT_EQ(server.requests[2].target, "/auth/v1/verify");
}

} // namespace
} // namespace tv
