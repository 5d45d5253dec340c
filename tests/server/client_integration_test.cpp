// The application's own backend client against the real server: two devices of one owner.
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/backend/backend_storage.h"
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/services/preferences.h"
#include "server_fixture.h"
#include "support/backend_app_test.h"
#include "support/test_app.h"

namespace tv {
namespace {

using test::BackendHarness;

// Runs the application's backend client through sign-in, table queries, session refresh, file
// storage and realtime broadcasts against the server the harness provides. Every test signs in
// first, because the calls that follow use the session it leaves in the client.
// BackendClient::instance() goes with the current application context, so after a restart or a
// change of context it is a different client, which needs its own initialize and session.
// test::run gives back the result of a client call before the next line runs.
class ClientIntegrationTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        // Without a harness there is no server address to connect to, so the client stays
        // unconnected and the email empty.
        if (!harness)
            return;
        connectClient();
        email = uniqueEmail("ali");
    }

    // Hides the base class's method of the same name and passes the fixture's email, so two calls
    // in one test sign in to the same account. The base call has to be qualified, since the name
    // alone would find this method.
    void signInByCode() { BackendAppTest::signInByCode(email); }

    QString email;
};

TEST_F(ClientIntegrationTest, SignInQueryAndTheSessionSurvivesARestart)
{
    signInByCode();
    auto& client = BackendClient::instance();
    const QString uid = client.auth().session()->user.id;
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto created = test::run(client.from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Ali Store"}}, true).execute());
    ASSERT_TRUE(created.ok()) << created.errorText().toStdString();

    // The id is built from the new business id, so a repeated run on the same database does not
    // meet an older customer.
    const auto customers = QJsonArray{QJsonObject{{"id", "c-" + business}, {"business_id", business}, {"name", "Khalid"}, {"phone_number", "+923001112233"}}};
    ASSERT_TRUE(test::run(client.from("customers").upsert(customers, "id", false).execute()).ok());
    const auto found = test::run(client.from("customers").select("*").eq("business_id", business).eq("phone_number", "+923001112233").maybeSingle());
    ASSERT_TRUE(found.ok()) << found.errorText().toStdString();
    ASSERT_TRUE(found.value.has_value());
    EXPECT_EQ(found.value->value("name").toString(), "Khalid");
    // No match is not an error: the call is ok and the value is empty, so a caller has to check
    // both.
    const auto none = test::run(client.from("customers").select("*").eq("name", "Nobody").maybeSingle());
    EXPECT_TRUE(none.ok());
    EXPECT_FALSE(none.value.has_value());

    // PGRST204 is PostgREST's code for a column the table does not have; the client has to pass
    // the server's code on, not just report a failure.
    const auto missing = test::run(client.from("transactions").insert(QJsonObject{{"id", "t"}, {"business_id", business}, {"payment_method", "cash"}}, false).execute());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error->code, "PGRST204");

    // Nothing secret in the plain preferences; the next start is signed in from the secure store.
    for (const QString& key : context().preferences().keys())
        EXPECT_FALSE(context().preferences().value(key).toString().contains(client.auth().session()->refreshToken)) << key.toStdString();
    // The client reference taken above belongs to the time before the restart, so from here on
    // each line asks for the instance again.
    restartApp();
    test::run(BackendClient::instance().initialize(BuildSettings{harness->baseUrl(), BackendHarness::publishableKey()}));
    test::run(BackendClient::instance().auth().restoreSession());
    ASSERT_TRUE(BackendClient::instance().auth().isSignedIn());
    // isSignedIn is only the client's own view, so a row is also read from the server with the
    // restored session.
    EXPECT_EQ(test::run(BackendClient::instance().from("businesses").select("id").eq("id", business).execute()).value->size(), 1);
}

TEST_F(ClientIntegrationTest, RefreshAndSignOut)
{
    signInByCode();
    auto& auth = BackendClient::instance().auth();
    // A copy, because the refresh replaces the session's token and the two are compared below.
    const QString before = auth.session()->refreshToken;
    const auto refreshed = test::run(auth.refreshSession());
    ASSERT_TRUE(refreshed.ok()) << refreshed.errorText().toStdString();
    EXPECT_NE(auth.session()->refreshToken, before);
    test::run(auth.signOut());
    EXPECT_FALSE(auth.isSignedIn());
    // If the stored entry outlived the sign-out, the next start could restore the session from it.
    EXPECT_FALSE(test::fakeSecureStorage().values.contains("tv_backend_session"));
}

TEST_F(ClientIntegrationTest, StorageRoundTrip)
{
    signInByCode();
    auto& client = BackendClient::instance();
    const QString name = "tv_media/avatars/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".png";
    const auto up = test::run(client.storage().upload("attachments", name, "PNGBYTES", "image/png", true));
    ASSERT_TRUE(up.ok()) << up.errorText().toStdString();
    const auto down = test::run(client.storage().download("attachments", name));
    ASSERT_TRUE(down.ok());
    EXPECT_EQ(*down.value, "PNGBYTES");
    // A plain GET that is given no token: the public address has to work without the session.
    EXPECT_EQ(test::httpCall("GET", client.storage().publicUrl("attachments", name)).body, "PNGBYTES");
    EXPECT_TRUE(test::run(client.storage().remove("attachments", name)).ok());
    EXPECT_FALSE(test::run(client.storage().download("attachments", name)).ok());
}

TEST_F(ClientIntegrationTest, TwoDevicesShareABroadcast)
{
    signInByCode();
    const QString uid = BackendClient::instance().auth().session()->user.id;
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Two"}}, false).execute()).ok());

    // The second counter: its own context, signed in with a code of the same account.
    AppContext& first = context();
    // The new context has its own directory and becomes the current one, so the initialize and
    // sign-in below act on the second device's client.
    auto second = std::make_unique<AppContext>(home() + "/second");
    test::run(BackendClient::instance().initialize(BuildSettings{harness->baseUrl(), BackendHarness::publishableKey()}));
    signInByCode();

    // The callbacks write to these locals by reference, so they are declared before the channel is
    // used and outlive the second context.
    QString statusSecond;
    QJsonObject received;
    RealtimeChannel* listen = BackendClient::instance().realtime().channel("retail_sync_" + business);
    // The handler is set before subscribing, so no broadcast can arrive while nobody listens.
    listen->onBroadcast("domain_updated", [&](const QJsonObject& p) { received = p; });
    listen->subscribe([&](const QString& s, const QString&) { statusSecond = s; });
    // A broadcast reaches only those who have already joined, so the listener must be subscribed
    // before the first device sends.
    ASSERT_TRUE(test::waitUntil([&] { return statusSecond == "SUBSCRIBED"; })) << statusSecond.toStdString();

    // From here instance() is the first device's client again, still signed in from the start of
    // the test.
    first.makeCurrent();
    QString statusFirst;
    RealtimeChannel* speak = BackendClient::instance().realtime().channel("retail_sync_" + business);
    speak->subscribe([&](const QString& s, const QString&) { statusFirst = s; });
    ASSERT_TRUE(test::waitUntil([&] { return statusFirst == "SUBSCRIBED"; })) << statusFirst.toStdString();
    ASSERT_TRUE(speak->send("domain_updated", QJsonObject{{"domain", "pos_settings"}}));
    ASSERT_TRUE(test::waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received.value("domain").toString(), "pos_settings");

    // The second device goes first, then the fixture's own context is made current for the
    // teardown.
    second.reset();
    first.makeCurrent();
}

} // namespace
} // namespace tv
