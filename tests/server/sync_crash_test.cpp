// A counter killed with SIGKILL in the middle of a push: after its restart no row is lost and
// none is duplicated on the backend.
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "support/backend_harness.h"
#include "support/child_routine.h"
#include "support/fake_plugins.h"
#include "support/test_app.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>


namespace tv {
namespace {

using test::BackendHarness;

void signIn(const QString& url, const QString& email)
{
    test::run(BackendClient::instance().initialize(BuildSettings{url, BackendHarness::publishableKey()}));
    test::run(ConnectivityService::instance().initialize());
    test::run(BackendClient::instance().auth().signInWithPassword(email, "secret-123"));
}

// Runs only as the crash test's child: pushes the queue it finds until it is killed.
TEST(SyncCrashChild, PushesUntilKilled)
{
    if (!qEnvironmentVariableIsSet("TALVORO_SYNC_CHILD"))
        GTEST_SKIP() << "runs only as the crash test's child";
    test::installFakePlugins();
    AppContext context(qEnvironmentVariable("TALVORO_HOME"));
    signIn(qEnvironmentVariable("TALVORO_BACKEND_URL"), qEnvironmentVariable("TALVORO_SYNC_EMAIL"));
    // As every start does: the changes the last run had claimed when it was killed are sent again.
    // Without it a round found only claimed changes and sent nothing.
    SyncEngine::instance().initialize();
    // A push before the probe has found the backend reads nothing: on a busy machine a fixed
    // count of them ended the child before its first push.
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    while (SyncEngine::instance().unsyncedCount() > 0)
        test::run(SyncEngine::instance().pushPendingChanges());
}

TEST(SyncCrashTest, AKilledPushLosesAndDuplicatesNothing)
{
    if (qEnvironmentVariableIsSet("TALVORO_SYNC_CHILD"))
        GTEST_SKIP();
    QString why;
    BackendHarness* harness = BackendHarness::instance(&why);
    ASSERT_NE(harness, nullptr) << why.toStdString();
    test::installFakePlugins();
    QTemporaryDir home;
    const QString email = "crash." + QUuid::createUuid().toString(QUuid::Id128).left(10) + "@shop.pk";
    const QString business = QUuid::createUuid().toString(QUuid::WithoutBraces);
    constexpr int kRows = 6000;
    {
        AppContext prepare(home.path());
        test::run(BackendClient::instance().initialize(BuildSettings{harness->baseUrl(), BackendHarness::publishableKey()}));
        const auto user = test::run(BackendClient::instance().auth().signUp(email, "secret-123", "Crash", ""));
        ASSERT_TRUE(user.ok()) << user.errorText().toStdString();
        ASSERT_TRUE(test::run(BackendClient::instance().auth().verifyOtp(email, harness->lastCodeFor(email), "signup")).ok());
        ASSERT_TRUE(test::run(BackendClient::instance().from("businesses")
                                  .insert(QJsonObject{{"id", business}, {"owner_id", user.value->id}, {"name", "Crash"}}, false)
                                  .execute())
                        .ok());
        test::fakeConnectivity().set(false);
        test::run(ConnectivityService::instance().initialize());
        for (int i = 0; i < kRows; ++i)
            test::run(OfflineRepository::instance().insertLocal("customers", QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                                {{"business_id", business}, {"name", "C"}, {"phone_number", "1"}}));
    }
    test::installFakePlugins();

    const auto landed = [&] { return harness->sql("SELECT count(*) FROM customers WHERE business_id = '" + business + "'").toInt(); };
    // Killed again and again in the middle of its pushes, each run starting on what the last left.
    for (int round = 0; round < 3 && landed() < kRows; ++round) {
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("TALVORO_SYNC_CHILD", "1");
        // The child runs its one test whatever shard the parent is.
        env.remove("GTEST_TOTAL_SHARDS");
        env.remove("GTEST_SHARD_INDEX");
        env.insert("TALVORO_HOME", home.path());
        env.insert("TALVORO_BACKEND_URL", harness->baseUrl());
        env.insert("TALVORO_SYNC_EMAIL", email);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        // The batch in flight when the last child was killed may commit after the loop's look:
        // with every row landed, a round has nothing left to land.
        const int before = landed();
        if (before >= kRows)
            break;
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SyncCrashChild.PushesUntilKilled"});
        ASSERT_TRUE(child.waitForStarted());
        // A start on a busy machine takes its time; a round that lands nothing goes on to the
        // checks below, which say whether anything was lost.
        const bool moved = test::waitUntil([&] { return landed() > before; }, std::chrono::seconds(60));
        EXPECT_TRUE(moved) << "round " << round << ": nothing landed";
        test::killOutright(child);
        if (!moved)
            ADD_FAILURE() << "the child said: " << (child.readAllStandardOutput() + child.readAllStandardError()).right(4000).toStdString();
        if (round == 0) {
            EXPECT_LT(landed(), kRows) << "killed in the middle";
        }
    }

    AppContext restarted(home.path());
    signIn(harness->baseUrl(), email);
    SyncEngine::instance().initialize();
    // Deletes after the crashes: some of these records reached the backend, some may have landed
    // unconfirmed, some never left.
    auto& local = OfflineDatabase::instance().connection();
    const auto ids = local.query("SELECT id FROM customers ORDER BY id");
    for (int i = 0; i < ids.size(); i += 10)
        test::run(OfflineRepository::instance().deleteLocal("customers", ids[i].value("id").toString()));
    test::run(SyncEngine::instance().pushPendingChanges());

    // The backend holds exactly what this counter holds: the same records with the same contents.
    QStringList mine, theirs;
    for (const QVariantMap& r : local.query("SELECT id, name, phone_number FROM customers ORDER BY id"))
        mine << r.value("id").toString() + "|" + r.value("name").toString() + "|" + r.value("phone_number").toString();
    const QString remote = harness->sql("SELECT string_agg(id || '|' || name || '|' || phone_number, ',' ORDER BY id COLLATE \"C\") FROM customers WHERE business_id = '"
                                        + business + "'");
    theirs = remote.split(',', Qt::SkipEmptyParts);
    EXPECT_EQ(mine.size(), kRows - (ids.size() + 9) / 10);
    EXPECT_EQ(theirs, mine);
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0);
    EXPECT_EQ(local.scalar("SELECT COUNT(*) FROM customers WHERE _sync_status != 'synced'").toInt(), 0);
}

} // namespace
} // namespace tv
