/*
 * Ties a test's application context to the shared backend: SetUp() only fetches the harness, and a
 * test then calls connectClient() before signInByCode(), which requests a code and reads it back
 * from the server's database.
 */
#include "backend_app_test.h"

#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"

#include <QtCore/QUuid>

namespace tv::test {

void BackendAppTest::SetUp()
{
    AppTest::SetUp();
    QString why;
    harness = BackendHarness::instance(&why);
    // A failed assertion leaves only this function, so an overriding SetUp() must check harness
    // before using it.
    ASSERT_NE(harness, nullptr) << why.toStdString();
}

void BackendAppTest::connectClient()
{
    run(BackendClient::instance().initialize(BuildSettings{harness->baseUrl(), BackendHarness::publishableKey()}));
    run(ConnectivityService::instance().initialize());
}

void BackendAppTest::signInByCode(const QString& email)
{
    auto& auth = BackendClient::instance().auth();
    const auto sent = run(auth.signInWithOtp(email, true));
    ASSERT_TRUE(sent.ok()) << sent.errorText().toStdString();
    const auto session = run(auth.verifyOtp(email, harness->lastCodeFor(email)));
    ASSERT_TRUE(session.ok()) << session.errorText().toStdString();
    ASSERT_TRUE(auth.isSignedIn());
}

QString BackendAppTest::uniqueEmail(const QString& who)
{
    // Ten random hex digits keep accounts apart in the shared database.
    return who + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(10) + QStringLiteral("@shop.pk");
}

} // namespace tv::test
