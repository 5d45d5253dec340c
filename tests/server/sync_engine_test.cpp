// Two counters of one shop, each with its own database, syncing through the real backend.
#include "core/app_context.h"
#include "core/backend/backend_auth.h"
#include "core/backend/backend_client.h"
#include "core/offline/background_push.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/offline/sync_queue.h"
#include "core/offline/table_description.h"
#include "support/answer_dropping_proxy.h"
#include "support/answer_holding_proxy.h"
#include "support/backend_app_test.h"
#include "support/backend_harness.h"
#include "support/fake_clock.h"
#include "support/queue_drain.h"
#include "support/test_app.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

using test::BackendHarness;

class SyncEngineTest : public test::BackendAppTest {
protected:
    void SetUp() override
    {
        BackendAppTest::SetUp();
        if (!harness)
            return;
        email = uniqueEmail("sync");
        business = QUuid::createUuid().toString(QUuid::WithoutBraces);
        deviceA = &context();
        signIn();
        const QString uid = BackendClient::instance().auth().session()->user.id;
        ASSERT_TRUE(test::run(BackendClient::instance().from("businesses").insert(QJsonObject{{"id", business}, {"owner_id", uid}, {"name", "Sync"}}, false).execute()).ok());
    }
    void TearDown() override
    {
        deviceB.reset();
        if (deviceA)
            deviceA->makeCurrent();
        BackendAppTest::TearDown();
    }

    void signIn()
    {
        connectClient();
        signInByCode(email);
    }

    // The second counter: its own data folder and database, the same owner.
    void openDeviceB()
    {
        deviceB = std::make_unique<AppContext>(home() + "/counter-b");
        signIn();
    }

    void goOnline()
    {
        test::fakeConnectivity().set(true);
        ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); })) << "the probe did not confirm";
    }

    QString backendCount(const QString& table, const QString& extra = {})
    {
        return harness->sql(QStringLiteral("SELECT count(*) FROM %1 WHERE business_id = '%2' %3").arg(table, business, extra));
    }
    QVariantMap customer(const QString& name) { return {{"business_id", business}, {"name", name}, {"phone_number", "0300"}}; }
    QString local(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }

    QString email, business;
    AppContext* deviceA = nullptr;
    std::unique_ptr<AppContext> deviceB;
};

// The network drops again while the probe of its return is still out: the later word stands.
TEST_F(SyncEngineTest, AProbeStartedBeforeTheNetworkDroppedLeavesTheDeviceOffline)
{
    test::fakeConnectivity().set(false);
    test::fakeConnectivity().set(true);
    test::fakeConnectivity().set(false);
    EXPECT_FALSE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }, std::chrono::milliseconds(1500)));
    goOnline();
}

TEST_F(SyncEngineTest, TwoDevicesConverge)
{
    auto& repo = OfflineRepository::instance();
    const QString ali = QUuid::createUuid().toString(QUuid::WithoutBraces), khalid = QUuid::createUuid().toString(QUuid::WithoutBraces),
                  ghost = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::fakeConnectivity().set(false);
    test::run(repo.insertLocal("customers", ali, customer("Ali")));
    test::run(repo.insertLocal("customers", khalid, customer("Khalid")));
    test::run(repo.insertLocal("customers", ghost, customer("Ghost")));
    test::run(repo.updateLocal("customers", khalid, {{"name", "Khalid Mehmood"}}));
    test::run(repo.deleteLocal("customers", ghost));
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(backendCount("customers"), "2");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + ghost + "'"), "0") << "deleted before its push: never on the backend";
    EXPECT_EQ(harness->sql("SELECT name FROM customers WHERE id = '" + khalid + "'"), "Khalid Mehmood");
    EXPECT_EQ(local("SELECT _sync_status FROM customers WHERE id = '" + ali + "'"), "synced");
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0);

    openDeviceB();
    test::run(SyncEngine::instance().pullRemoteChanges(business, true));
    EXPECT_EQ(local("SELECT count(*) FROM customers WHERE business_id = '" + business + "'"), "2");

    // B edits one row, A another; both push; each pull sees both.
    test::run(OfflineRepository::instance().updateLocal("customers", ali, {{"address", "Lahore"}}));
    test::run(SyncEngine::instance().pushPendingChanges());
    deviceA->makeCurrent();
    test::run(OfflineRepository::instance().updateLocal("customers", khalid, {{"address", "Karachi"}}));
    test::run(OfflineRepository::instance().deleteLocal("customers", ali));
    test::run(SyncEngine::instance().pushPendingChanges());
    deviceB->makeCurrent();
    test::run(SyncEngine::instance().pullRemoteChanges(business, true));
    EXPECT_EQ(local("SELECT address FROM customers WHERE id = '" + khalid + "'"), "Karachi");
    EXPECT_EQ(local("SELECT count(*) FROM customers WHERE id = '" + ali + "'"), "0") << "deleted on A, gone on B";
}

TEST_F(SyncEngineTest, PendingAndFailedChangesSurviveAPull)
{
    auto& repo = OfflineRepository::instance();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(repo.insertLocal("customers", id, customer("Ali")));
    test::run(SyncEngine::instance().pushPendingChanges());
    harness->sql("UPDATE customers SET name = 'Backend name' WHERE id = '" + id + "'");
    test::fakeConnectivity().set(false);
    test::run(repo.updateLocal("customers", id, {{"name", "My name"}}));
    const qint64 queued = *SyncQueue::instance().getPending().first().id;
    SyncQueue::instance().markFailed(queued, "timeout");
    test::run(SyncEngine::instance().pullRemoteChanges(business, true));
    EXPECT_EQ(local("SELECT name FROM customers WHERE id = '" + id + "'"), "My name") << "a failed change still protects its row";

    // Restarted before the push: the change is kept and pushed.
    restartApp();
    deviceA = &context();
    signIn();
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(harness->sql("SELECT name FROM customers WHERE id = '" + id + "'"), "My name");
}

TEST_F(SyncEngineTest, AnEmptyAnswerIsAnAnswerAndAnUpdateOfARowDeletedThereIsDropped)
{
    auto& repo = OfflineRepository::instance();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(repo.insertLocal("suppliers", id, {{"business_id", business}, {"name", "Metro"}, {"phone_number", "1"}}));
    test::run(SyncEngine::instance().pushPendingChanges());
    harness->sql("DELETE FROM suppliers WHERE business_id = '" + business + "'");
    test::run(SyncEngine::instance().pullRemoteChanges(business, true));
    EXPECT_EQ(local("SELECT count(*) FROM suppliers WHERE id = '" + id + "'"), "0") << "the backend has no rows: the synced copy goes";

    test::run(repo.bulkUpsertFromRemote("suppliers", {QVariantMap{{"id", id}, {"business_id", business}, {"name", "Metro"}, {"phone_number", "1"}}}));
    test::run(repo.updateLocal("suppliers", id, {{"name", "Metro Cash"}}));
    test::run(SyncEngine::instance().pushPendingChanges());
    // The backend deleted it: the late update does not bring it back, and the copy here goes.
    EXPECT_EQ(harness->sql("SELECT count(*) FROM suppliers WHERE id = '" + id + "'"), "0");
    EXPECT_EQ(local("SELECT count(*) FROM suppliers WHERE id = '" + id + "'"), "0");
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 0);
}

TEST_F(SyncEngineTest, TwoInstancesPushingOneQueueCreateNoDuplicates)
{
    auto& repo = OfflineRepository::instance();
    test::fakeConnectivity().set(false);
    for (int i = 0; i < 40; ++i)
        test::run(repo.insertLocal("expense_accounts", QUuid::createUuid().toString(QUuid::WithoutBraces),
                                   {{"business_id", business}, {"name", QStringLiteral("Account %1").arg(i)}}));
    goOnline();
    // The app started twice on the same data folder.
    AppContext second(home());
    test::run(BackendClient::instance().initialize(BuildSettings{harness->baseUrl(), BackendHarness::publishableKey()}));
    test::run(BackendClient::instance().auth().restoreSession());
    test::run(ConnectivityService::instance().initialize());
    auto pushSecond = SyncEngine::instance().pushPendingChanges();
    deviceA->makeCurrent();
    test::run(SyncEngine::instance().pushPendingChanges());
    second.makeCurrent();
    test::run(std::move(pushSecond));
    deviceA->makeCurrent();
    EXPECT_EQ(backendCount("expense_accounts"), "40");
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0);
}

TEST_F(SyncEngineTest, RowsLeftProcessingByACrashAreSentAtTheNextStart)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::fakeConnectivity().set(false);
    test::run(OfflineRepository::instance().insertLocal("customers", id, customer("Crash")));
    SyncQueue::instance().claim(*SyncQueue::instance().getPending().first().id);
    goOnline();
    SyncEngine::instance().initialize();
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + id + "'"), "1");
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 0);
}


// A change sent while another connection holds the database (a long merge of a pull) cannot be
// settled when its answer comes: the next pass sends it again instead of leaving it claimed, and
// sent by no one, until the next start.
TEST_F(SyncEngineTest, AChangeTheDatabaseWouldNotLetSettleIsSentByTheNextPass)
{
    goOnline();
    ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().status() != SyncStatus::syncing; }));
    SqliteConnection& here = OfflineDatabase::instance().connection();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(OfflineRepository::instance().insertLocal("reminders", id, {{"business_id", business}, {"message", "Call Ali"}, {"due_date", "2026-12-20"}}));

    // Claimed before the task first waits, on the request; the database is taken while it is out.
    QCoro::Task<SyncEngine::Outcome> pushing = SyncEngine::instance().pushNow("reminders", id);
    here.exec("PRAGMA busy_timeout = 50");
    {
        SqliteConnection holder(OfflineDatabase::instance().filePath());
        holder.exec("BEGIN IMMEDIATE");
        test::run(std::move(pushing));
        holder.exec("ROLLBACK");
    }
    here.exec("PRAGMA busy_timeout = 5000");
    ASSERT_EQ(backendCount("reminders", "AND id = '" + id + "'"), "1") << "the answer came while the database was held";

    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(local("SELECT count(*) FROM _sync_queue"), "0") << test::waitingChanges();
    EXPECT_EQ(local("SELECT _sync_status FROM reminders WHERE id = '" + id + "'"), "synced");
}
TEST_F(SyncEngineTest, ALineOfABillDeletedElsewhereLeavesTheQueue)
{
    goOnline();
    SyncEngine::instance().initialize();
    auto& repo = OfflineRepository::instance();
    const QString bill = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(repo.insertLocal("invoices", bill,
                               {{"business_id", business}, {"invoice_number", "INV-T-1"}, {"total_amount", 200.0}, {"status", "paid"}}));
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_EQ(backendCount("invoices", "AND id = '" + bill + "'"), "1");
    harness->sql("DELETE FROM invoices WHERE id = '" + bill + "'");

    const QString line = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(repo.insertLocal("invoice_items", line,
                               {{"invoice_id", bill}, {"product_name", "Chai"}, {"quantity", 2.0}, {"unit_price", 100.0}, {"total_price", 200.0}}));
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 0) << "the line was left in the queue";
    EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM invoice_items WHERE id = ?", {line}).toInt(), 0);
}

// A delete pushed at once that the server fails for a moment (not a refusal of this session's
// rights) stays deleted and queued, and reaches the server with a later push; only a delete
// refused for good is taken back.
TEST_F(SyncEngineTest, ADeleteThatFailsForAMomentStaysDeletedAndGoesLater)
{
    goOnline();
    SyncEngine::instance().initialize();
    auto& repo = OfflineRepository::instance();
    struct Case {
        const char* name;
        const char* sqlState;
        bool takenBack;
    };
    const Case cases[] = {{"lock not available", "55P03", false}, {"not this session's to delete", "42501", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        test::run(repo.insertLocal("customers", id, customer("Sana")));
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_EQ(backendCount("customers", "AND id = '" + id + "'"), "1");
        harness->sql(QStringLiteral("CREATE OR REPLACE FUNCTION public.tv_test_busy() RETURNS trigger LANGUAGE plpgsql AS "
                                    "$$BEGIN RAISE EXCEPTION 'not now' USING ERRCODE = '%1'; END$$;"
                                    "CREATE TRIGGER tv_test_busy BEFORE DELETE ON public.customers FOR EACH ROW EXECUTE FUNCTION public.tv_test_busy();")
                         .arg(QString::fromLatin1(c.sqlState)));
        bool refused = false;
        ASSERT_TRUE(test::run(deleteRow(context(), "customers", id, "Direct customers delete", [&refused] { refused = true; })));
        const bool answered = test::waitUntil([&] { return refused || !local("SELECT error_message FROM _sync_queue WHERE record_id = '" + id + "'").isEmpty(); });
        ASSERT_TRUE(answered) << "the delete was never tried";
        test::waitUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(refused, c.takenBack);
        EXPECT_EQ(local("SELECT _sync_status FROM customers WHERE id = '" + id + "'"), c.takenBack ? "synced" : "pending_delete");
        harness->sql("DROP TRIGGER tv_test_busy ON public.customers; DROP FUNCTION public.tv_test_busy();");
        // Sent again once its retry is due.
        EXPECT_TRUE(test::waitUntil([&] {
            test::run(SyncEngine::instance().pushPendingChanges());
            return SyncEngine::instance().unsyncedCount() == 0;
        }));
        EXPECT_EQ(backendCount("customers", "AND id = '" + id + "'"), c.takenBack ? "1" : "0");
    }
}

// Counter A's background push, started while counter B is the current one, ends with counter A:
// B closing meanwhile does not cut it off, and its caller hears the backend's answer.
TEST_F(SyncEngineTest, ACounterClosingCutsOffNoBackgroundPushOfAnother)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::fakeConnectivity().set(false);
    test::run(OfflineRepository::instance().insertLocal("customers", id, customer("Pushed")));
    goOnline();
    openDeviceB();

    std::optional<SyncEngine::Outcome> answer;
    pushInBackground(*deviceA, "customers", id, "Direct customers insert", [&answer](const SyncEngine::Outcome& out) { answer = out; });
    deviceB.reset();
    ASSERT_TRUE(test::waitUntil([&] { return answer.has_value(); })) << "the push's answer never came back to its caller";
    EXPECT_TRUE(answer->ok) << answer->error.toStdString();
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + id + "'"), "1");
}

TEST_F(SyncEngineTest, ABackendStoppedMidPushGetsEveryRowExactlyOnce)
{
    test::fakeConnectivity().set(false);
    for (int i = 0; i < 5000; ++i)
        test::run(OfflineRepository::instance().insertLocal("customers", QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                            customer(QStringLiteral("Customer %1").arg(i))));
    goOnline();
    auto push = SyncEngine::instance().pushPendingChanges();
    ASSERT_TRUE(test::waitUntil([&] { return backendCount("customers").toInt() > 0; }));
    harness->stopServer();
    test::run(std::move(push));
    const int landed = backendCount("customers").toInt();
    EXPECT_LT(landed, 5000) << "the stop came in the middle";
    // A batch the server committed just before it died is not confirmed, so it waits too; the
    // re-push then overwrites it by id.
    EXPECT_GE(SyncQueue::instance().getPendingCount(), 5000 - landed) << "every unsent row still waits, none lost as processing";
    EXPECT_EQ(local("SELECT COUNT(*) FROM _sync_queue WHERE status = 'processing'"), "0");

    // The counter took the stop for what it is, and finds the server again by itself.
    EXPECT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); })) << "the stopped server went unnoticed";
    ASSERT_TRUE(harness->startServer());
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); }));
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(backendCount("customers"), "5000");
    EXPECT_EQ(harness->sql("SELECT count(DISTINCT id) FROM customers WHERE business_id = '" + business + "'"), "5000");
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0);
}

TEST_F(SyncEngineTest, TheReturningNetworkPushesWithoutAnyoneAsking)
{
    SyncEngine::instance().initialize();
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::waitUntil([] { return !ConnectivityService::instance().isOnline(); }));
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(OfflineRepository::instance().insertLocal("customers", id, customer("Offline sale")));
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + id + "'"), "0");
    test::fakeConnectivity().set(true);
    EXPECT_TRUE(test::waitUntil([&] { return harness->sql("SELECT count(*) FROM customers WHERE id = '" + id + "'") == "1"; }))
        << "no stuck offline: the reconnect starts a sync";
}

// A record whose insert was sent may be on the backend although no answer came back: deleting it
// locally must still delete it there, or the next pull brings it back on every counter.
TEST_F(SyncEngineTest, ADeleteReachesTheBackendOnceTheInsertWasAttempted)
{
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    harness->stopServer();
    test::run(OfflineRepository::instance().insertLocal("customers", id, customer("Lost answer")));
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(local("SELECT _sync_status FROM customers WHERE id = '" + id + "'"), "pending_update") << "the insert was attempted";
    ASSERT_TRUE(harness->startServer());
    // What the lost answer hid: the insert had landed.
    harness->sql("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('" + id + "', '" + business + "', 'Lost answer', '0300')");
    test::fakeConnectivity().set(false);
    test::run(OfflineRepository::instance().deleteLocal("customers", id));
    ASSERT_EQ(SyncQueue::instance().getPending().size(), 1) << "the delete waits for the backend";
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + id + "'"), "0");
    EXPECT_EQ(local("SELECT count(*) FROM customers WHERE id = '" + id + "'"), "0");
    test::run(SyncEngine::instance().pullRemoteChanges(business, true));
    EXPECT_EQ(local("SELECT count(*) FROM customers WHERE id = '" + id + "'"), "0") << "the pull does not bring it back";
}

// Each kind of failure leaves the change where it belongs: sent and confirmed, refused for good
// and gone from the queue (the server's row counts again), or not decided and waiting without a count.
TEST_F(SyncEngineTest, EachFailureClassLeavesTheChangeWhereItBelongs)
{
    struct Case {
        const char* name;
        std::function<QVariantMap()> row;
        bool backendDown;
        QString status;  // queue status after the push, empty: no queue row
        int retries;
        QString local;   // local _sync_status
    };
    const QString stranger = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const Case cases[] = {
        {"accepted", [&] { return customer("Accepted"); }, false, "", 0, "synced"},
        {"refused by the backend rules", [&] { return QVariantMap{{"business_id", stranger}, {"name", "Not mine"}, {"phone_number", "1"}}; }, false,
         "", 0, "synced"},
        {"backend not reached", [&] { return customer("Unreached"); }, true, "pending", 0, "pending_update"},
    };
    for (const Case& c : cases) {
        test::fakeConnectivity().set(false);
        test::run(OfflineRepository::instance().insertLocal("customers", c.name, c.row()));
        goOnline();
        if (c.backendDown)
            harness->stopServer();
        test::run(SyncEngine::instance().pushPendingChanges());
        if (c.backendDown) {
            ASSERT_TRUE(harness->startServer()) << c.name;
        }
        const QString status = local(QStringLiteral("SELECT status FROM _sync_queue WHERE record_id = '%1'").arg(c.name));
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(local(QStringLiteral("SELECT coalesce(max(retry_count), 0) FROM _sync_queue WHERE record_id = '%1'").arg(c.name)).toInt(), c.retries) << c.name;
        EXPECT_EQ(local(QStringLiteral("SELECT _sync_status FROM customers WHERE id = '%1'").arg(c.name)), c.local) << c.name;
        OfflineDatabase::instance().connection().exec("DELETE FROM _sync_queue");
    }
}

// A change waiting for its retry holds back no other change, an older change never overwrites
// a newer one, and past the retry cap a change is still tried every ten minutes.
TEST_F(SyncEngineTest, RetriesWaitBesideTheQueueAndNeverSendAnOlderPayload)
{
    test::FakeClock clock;
    test::fakeConnectivity().set(false);
    // A value the backend cannot store: refused, counted and tried again later (a change this
    // session may never write leaves the queue instead).
    test::run(OfflineRepository::instance().insertLocal("customers", "refused",
                                                        {{"business_id", business}, {"name", "X"}, {"phone_number", "1"}, {"credit_limit", "lots"}}));
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_EQ(local("SELECT status FROM _sync_queue WHERE record_id = 'refused'"), "failed");

    // Another sale while the refused change waits for its retry: it goes at once.
    const QString sale = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::fakeConnectivity().set(false);
    test::run(OfflineRepository::instance().insertLocal("customers", sale, customer("Next sale")));
    goOnline();
    auto push = SyncEngine::instance().pushPendingChanges();
    ASSERT_TRUE(test::waitUntil([&] { return harness->sql("SELECT count(*) FROM customers WHERE id = '" + sale + "'") == "1"; }))
        << "a back-off never sleeps inside the pass";
    test::run(std::move(push));
    EXPECT_EQ(local("SELECT retry_count FROM _sync_queue WHERE record_id = 'refused'"), "1") << "not due yet: not tried again";

    // Past the cap: tried again only after ten minutes.
    OfflineDatabase::instance().connection().exec("UPDATE _sync_queue SET retry_count = 11 WHERE record_id = 'refused'");
    clock.advance(std::chrono::minutes(11));
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(local("SELECT retry_count FROM _sync_queue WHERE record_id = 'refused'"), "12");
    clock.advance(std::chrono::minutes(5));
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(local("SELECT retry_count FROM _sync_queue WHERE record_id = 'refused'"), "12") << "five minutes are not enough";
    clock.advance(std::chrono::minutes(6));
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(local("SELECT retry_count FROM _sync_queue WHERE record_id = 'refused'"), "13");

    // A failed edit and a newer one of the same record: the newer name wins, now and later.
    test::fakeConnectivity().set(false);
    test::run(OfflineRepository::instance().updateLocal("customers", sale, {{"name", "Old name"}}));
    const qint64 older = *SyncQueue::instance().waiting().last().id;
    ASSERT_TRUE(SyncQueue::instance().claim(older));
    SyncQueue::instance().markFailed(older, "timeout");
    test::run(OfflineRepository::instance().updateLocal("customers", sale, {{"name", "New name"}}));
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    clock.advance(std::chrono::minutes(30));
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(harness->sql("SELECT name FROM customers WHERE id = '" + sale + "'"), "New name");
    EXPECT_EQ(local("SELECT _sync_status FROM customers WHERE id = '" + sale + "'"), "synced");
}

// Tables written with plain inserts travel in batches too, not one request per row.
TEST_F(SyncEngineTest, PlainInsertTablesArePushedInBatches)
{
    test::fakeConnectivity().set(false);
    for (int i = 0; i < 120; ++i)
        test::run(OfflineRepository::instance().insertLocal("reminders", QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                            {{"business_id", business}, {"message", QStringLiteral("Call %1").arg(i)},
                                                             {"due_date", "2026-12-20"}}));
    notice_log::clear();
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(backendCount("reminders"), "120");
    EXPECT_EQ(notice_log::withPrefix(QStringLiteral("✅ Synced: ")), QStringList{QStringLiteral("✅ Synced: 120 inserts into reminders")});
}

// Edits and deletes travel in batches too; a batch the backend refuses is halved until the one
// change at fault stands alone, and only that one waits for a retry.
TEST_F(SyncEngineTest, ABatchWithOneRefusedChangeHoldsBackOnlyThatOne)
{
    enum class Kind { insert, update, remove };
    struct Case {
        const char* name;
        Kind kind;
    };
    auto& repo = OfflineRepository::instance();
    // Deleting a customer called "Keep" is refused by the backend.
    harness->sql("CREATE OR REPLACE FUNCTION public.tv_test_keep() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "IF OLD.name = 'Keep' THEN RAISE EXCEPTION 'kept'; END IF; RETURN OLD; END $$");
    harness->sql("CREATE OR REPLACE TRIGGER tv_test_keep BEFORE DELETE ON public.customers FOR EACH ROW EXECUTE FUNCTION public.tv_test_keep()");
    const Case cases[] = {{"inserts", Kind::insert}, {"edits", Kind::update}, {"deletes", Kind::remove}};
    for (const Case& c : cases) {
        constexpr int kRows = 40;
        constexpr int kBad = 17;
        QStringList ids;
        for (int i = 0; i < kRows; ++i)
            ids << QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (c.kind != Kind::insert) {
            for (int i = 0; i < kRows; ++i)
                test::run(repo.insertLocal("customers", ids[i], customer(i == kBad ? QStringLiteral("Keep") : QStringLiteral("Row %1").arg(i))));
            test::run(SyncEngine::instance().pushPendingChanges());
            ASSERT_EQ(SyncQueue::instance().getPendingCount(), 0) << c.name;
        }
        test::fakeConnectivity().set(false);
        for (int i = 0; i < kRows; ++i) {
            QVariantMap row = customer(QStringLiteral("Row %1").arg(i));
            if (i == kBad)
                row.insert("credit_limit", "lots"); // a value the backend cannot store
            if (c.kind == Kind::insert)
                test::run(repo.insertLocal("customers", ids[i], row));
            else if (c.kind == Kind::update)
                test::run(repo.updateLocal("customers", ids[i], i == kBad ? QVariantMap{{"credit_limit", "lots"}} : QVariantMap{{"address", "Saddar"}}));
            else
                test::run(repo.deleteLocal("customers", ids[i]));
        }
        notice_log::clear();
        goOnline();
        test::run(SyncEngine::instance().pushPendingChanges());

        const QString others = "AND id <> '" + ids[kBad] + "' AND id IN ('" + ids.join("','") + "')";
        if (c.kind == Kind::insert)
            EXPECT_EQ(backendCount("customers", others), QString::number(kRows - 1)) << c.name;
        else if (c.kind == Kind::update)
            EXPECT_EQ(backendCount("customers", others + " AND address = 'Saddar'"), QString::number(kRows - 1)) << c.name;
        else
            EXPECT_EQ(backendCount("customers", "AND id IN ('" + ids.join("','") + "')"), "1") << c.name << ": all but the kept one went";
        const auto waiting = SyncQueue::instance().getPending();
        ASSERT_EQ(waiting.size(), 1) << c.name;
        EXPECT_EQ(waiting.first().recordId, ids[kBad]) << c.name;
        EXPECT_EQ(waiting.first().retryCount, 1) << c.name;
        EXPECT_EQ(local("SELECT count(*) FROM customers WHERE _sync_status <> 'synced' AND id IN ('" + ids.join("','") + "')"),
                  "1") << c.name << ": the others are synced";
        // Halving finds it in a few requests, not one request a change.
        EXPECT_LE(notice_log::withPrefix(QStringLiteral("✅ Synced: ")).size(), 10) << c.name;
        OfflineDatabase::instance().connection().exec("DELETE FROM _sync_queue");
    }
    harness->sql("DROP TRIGGER tv_test_keep ON public.customers");
}

// A long queue of one table's inserts goes in batches, and the next batch leaves while the one
// before is still on its way (the backend takes them in the order they came): the proxy holds the
// first answer until the second request has come. Every row lands once, nothing is left waiting.
TEST_F(SyncEngineTest, TheNextBatchLeavesBeforeTheAnswerToTheOneBefore)
{
    test::AnswerHoldingProxy proxy(harness->baseUrl(), "POST /rest/v1/customers");
    test::run(BackendClient::instance().initialize(BuildSettings{proxy.url(), BackendHarness::publishableKey()}));
    signInByCode(email);
    test::fakeConnectivity().set(false);
    for (int i = 0; i < 2500; ++i)
        test::run(OfflineRepository::instance().insertLocal("customers", QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                            customer(QStringLiteral("Customer %1").arg(i))));
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_TRUE(proxy.secondCameBeforeFirstAnswer()) << "each batch waited for the answer before it";
    EXPECT_GE(proxy.requestsSeen(), 3);
    EXPECT_EQ(backendCount("customers"), "2500");
    EXPECT_EQ(harness->sql("SELECT count(DISTINCT id) FROM customers WHERE business_id = '" + business + "'"), "2500");
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0);
    EXPECT_EQ(local("SELECT count(*) FROM _sync_queue"), "0");
}

// A batch the server applied but whose answer never reached the counter is sent again: each
// change is on the backend once, and nothing is left waiting or marked failed.
TEST_F(SyncEngineTest, ABatchWhoseAnswerWasLostIsAppliedOnce)
{
    test::AnswerDroppingProxy proxy(harness->baseUrl());
    test::run(BackendClient::instance().initialize(BuildSettings{proxy.url(), BackendHarness::publishableKey()}));
    signInByCode(email);
    auto& repo = OfflineRepository::instance();
    const auto reminder = [&](const QString& message) { return QVariantMap{{"business_id", business}, {"message", message}, {"due_date", "2026-12-20"}}; };
    QStringList ids;
    for (int i = 0; i < 30; ++i)
        ids << QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString mine = "AND id IN ('" + ids.join("','") + "')";
    struct Step {
        const char* name;
        QByteArray request;
        std::function<void(const QString& id)> change;
        QString backendHas;
        QString where;
    };
    const Step steps[] = {
        {"inserts", "POST /rest/v1/reminders", [&](const QString& id) { test::run(repo.insertLocal("reminders", id, reminder("Call"))); },
         "30", "AND message = 'Call'"},
        {"edits", "POST /rest/v1/rpc/sync_update_rows", [&](const QString& id) { test::run(repo.updateLocal("reminders", id, {{"message", "Called"}})); },
         "30", "AND message = 'Called'"},
        {"deletes", "DELETE /rest/v1/reminders", [&](const QString& id) { test::run(repo.deleteLocal("reminders", id)); }, "0", ""},
    };
    for (const Step& step : steps) {
        test::fakeConnectivity().set(false);
        for (const QString& id : ids)
            step.change(id);
        goOnline();
        proxy.dropAnswerOf(step.request);
        const int dropped = proxy.answersDropped();
        test::run(SyncEngine::instance().pushPendingChanges());
        EXPECT_EQ(proxy.answersDropped(), dropped + 1) << step.name << ": the answer was cut off";
        goOnline();
        test::run(SyncEngine::instance().pushPendingChanges());
        EXPECT_EQ(backendCount("reminders", mine + " " + step.where), step.backendHas) << step.name;
        EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0) << step.name;
        EXPECT_EQ(local("SELECT count(*) FROM _sync_queue"), "0") << step.name << ": nothing failed";
    }
    EXPECT_EQ(harness->sql("SELECT count(*) FROM tv_deleted_rows WHERE table_name = 'reminders' AND id IN ('" + ids.join("','") + "')"), "30");
}

// An insert whose answer was lost goes again as it was first sent: an edit another counter made
// of the row meanwhile stays, and this counter's own later edit follows as an update of its own.
TEST_F(SyncEngineTest, AnInsertSentAgainLeavesWhatAnotherCounterEditedMeanwhile)
{
    // A table whose rows go as plain inserts, and one whose rows go as upserts.
    struct Case {
        const char* table;
        QVariantMap row;
        QString otherCountersEdit; // SQL SET on the server
        QVariantMap ownEdit;
        QString shown; // SQL of the row's columns both edits touched
        std::string wanted;
    };
    const QList<Case> cases{
        {"reminders", {{"business_id", business}, {"message", "Call Ali"}, {"due_date", "2026-12-20"}}, "due_date = '2026-12-24'",
         {{"message", "Called Ali"}}, "message || ' ' || due_date", "Called Ali 2026-12-24"},
        {"customers", {{"business_id", business}, {"name", "Ali"}, {"phone_number", "03001112223"}}, "phone_number = '03009998887'", {{"name", "Ali Raza"}},
         "name || ' ' || phone_number", "Ali Raza 03009998887"},
    };
    auto& repo = OfflineRepository::instance();
    auto& db = OfflineDatabase::instance().connection();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::run(repo.insertLocal(c.table, id, c.row)));
        // The insert was sent and reached the server, and its answer was lost: the counter holds
        // it as sent and still waiting, as a claim and a cut answer leave it.
        db.run(QByteArray("UPDATE ") + c.table + " SET _sync_status = 'pending_update' WHERE id = ?", {id});
        db.run("UPDATE _sync_queue SET status = 'failed', retry_count = 1 WHERE record_id = ?", {id});
        QStringList columns{"id"}, values{"'" + id + "'"};
        for (auto it = c.row.cbegin(); it != c.row.cend(); ++it)
            columns << it.key(), values << "'" + it.value().toString() + "'";
        harness->sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(c.table, columns.join(", "), values.join(", ")));

        // Another counter edits one column meanwhile; this one edits another.
        harness->sql(QStringLiteral("UPDATE %1 SET %2 WHERE id = '%3'").arg(c.table, c.otherCountersEdit, id));
        ASSERT_TRUE(test::run(repo.updateLocal(c.table, id, c.ownEdit)));
        EXPECT_EQ(local("SELECT group_concat(operation, ' ') FROM (SELECT operation FROM _sync_queue WHERE record_id = '" + id + "' ORDER BY id)")
                      .toStdString(),
                  "insert update")
            << "the edit was folded into the insert sent before";
        goOnline();
        ASSERT_TRUE(test::drainQueue()) << test::waitingChanges();
        EXPECT_EQ(harness->sql(QStringLiteral("SELECT %1 FROM %2 WHERE id = '%3'").arg(c.shown, c.table, id)).toStdString(), c.wanted);
    }
}

// A bill's line the backend refuses because its bill has not reached it yet (the bill waits for a
// retry) is tried again once the bill is there, never given up.
TEST_F(SyncEngineTest, ALineSentBeforeItsBillIsTriedAgainNotGivenUp)
{
    auto& repo = OfflineRepository::instance();
    auto& db = OfflineDatabase::instance().connection();
    const QString bill = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString line = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::run(repo.insertLocal("invoices", bill, {{"business_id", business}, {"invoice_number", "INV-1"}, {"total_amount", 200.0},
                                                              {"paid_amount", 200.0}, {"status", "paid"}})));
    ASSERT_TRUE(test::run(repo.insertLocal("invoice_items", line, {{"invoice_id", bill}, {"product_name", "Chai"}, {"quantity", 2.0},
                                                                   {"unit_price", 100.0}, {"total_price", 200.0}})));
    // The bill waits for its retry while its line goes.
    db.run("UPDATE _sync_queue SET status = 'held' WHERE table_name = 'invoices'");
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(local("SELECT count(*) FROM _sync_queue WHERE table_name = 'invoice_items'").toStdString(), "1") << "the line was given up";

    db.run("UPDATE _sync_queue SET status = 'pending' WHERE status = 'held'");
    ASSERT_TRUE(test::drainQueue()) << test::waitingChanges();
    EXPECT_EQ(harness->sql("SELECT count(*) FROM invoice_items WHERE id = '" + line + "'").toStdString(), "1");
}

// A run that cannot be put in the backend's shape ends the pass; neither its own changes nor those
// of the run on its way meanwhile are left claimed, unsent until the next start.
TEST_F(SyncEngineTest, ARunThatCannotBeShapedLeavesNoChangeClaimed)
{
    TableSpec unshapeable;
    unshapeable.name = QStringLiteral("tv_test_unshapeable");
    unshapeable.cleanPayload = [](QJsonObject&, PayloadPurpose) { throw std::runtime_error("cannot be shaped"); };
    TableSpecs::add(unshapeable);
    auto& repo = OfflineRepository::instance();
    test::fakeConnectivity().set(false);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(repo.insertLocal("reminders", id, {{"business_id", business}, {"message", "Call Ali"}, {"due_date", "2026-12-20"}})));
    SyncQueue::instance().enqueue(SyncOperation::insert, "x1", "tv_test_unshapeable", QVariantMap{{"id", "x1"}});
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().status() != SyncStatus::syncing; }));
    EXPECT_EQ(local("SELECT count(*) FROM _sync_queue WHERE status = 'processing'").toStdString(), "0") << test::waitingChanges();
    EXPECT_EQ(backendCount("reminders", "AND id = '" + id + "'").toStdString(), "1") << "the run on its way was sent";
    OfflineDatabase::instance().connection().run("DELETE FROM _sync_queue WHERE table_name = 'tv_test_unshapeable'");
}

// Changes of one table, of another table and of another kind keep their places: a run ends
// where the queue turns to something else, and a record whose change waits for its retry keeps
// its later change behind it.
TEST_F(SyncEngineTest, MixedChangesReachTheBackendInTheirOrder)
{
    test::FakeClock clock;
    auto& repo = OfflineRepository::instance();
    const QString kept = QUuid::createUuid().toString(QUuid::WithoutBraces), gone = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(repo.insertLocal("customers", kept, customer("Kept")));
    test::run(repo.insertLocal("customers", gone, customer("Gone")));
    test::run(SyncEngine::instance().pushPendingChanges());

    // Inserting "Late" fails on the backend for now; its later edit must not overtake it.
    harness->sql("CREATE OR REPLACE FUNCTION public.tv_test_not_yet() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "IF NEW.name = 'Late' THEN RAISE EXCEPTION 'not yet'; END IF; RETURN NEW; END $$");
    harness->sql("CREATE OR REPLACE TRIGGER tv_test_not_yet BEFORE INSERT ON public.customers FOR EACH ROW EXECUTE FUNCTION public.tv_test_not_yet()");
    const QString late = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(repo.insertLocal("customers", late, customer("Late")));
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_EQ(local("SELECT status FROM _sync_queue WHERE record_id = '" + late + "'"), "failed");
    // Its edit, made while the insert was on its way, waits as a change of its own.
    OfflineDatabase::instance().connection().run(
        "INSERT INTO _sync_queue (table_name, record_id, operation, payload, created_at, status) VALUES ('customers', ?, 'update', ?, ?, 'pending')",
        {late, QStringLiteral("{\"name\":\"Late edit\"}"), QStringLiteral("2099-01-01T00:00:00.000Z")});

    test::fakeConnectivity().set(false);
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces), reminder = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::run(repo.updateLocal("customers", kept, {{"address", "Saddar"}}));
    test::run(repo.insertLocal("reminders", reminder, {{"business_id", business}, {"message", "Call"}, {"due_date", "2026-12-20"}}));
    test::run(repo.deleteLocal("customers", gone));
    test::run(repo.insertLocal("customers", fresh, customer("Fresh")));
    notice_log::clear();
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(notice_log::withPrefix(QStringLiteral("✅ Synced: ")),
              (QStringList{"✅ Synced: update customers/" + kept, "✅ Synced: insert reminders/" + reminder, "✅ Synced: delete customers/" + gone,
                           "✅ Synced: insert customers/" + fresh}));
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + late + "'"), "0") << "the edit waited behind its insert";
    EXPECT_EQ(local("SELECT count(*) FROM _sync_queue WHERE record_id = '" + late + "'"), "2");

    harness->sql("DROP TRIGGER tv_test_not_yet ON public.customers");
    clock.advance(std::chrono::minutes(2));
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(harness->sql("SELECT name FROM customers WHERE id = '" + late + "'"), "Late edit") << "the insert, then its edit";
    EXPECT_EQ(harness->sql("SELECT address FROM customers WHERE id = '" + kept + "'"), "Saddar");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + gone + "'"), "0");
    EXPECT_EQ(SyncQueue::instance().getPendingCount(), 0);
}

// A caller that must know the backend's answer writes locally and awaits the push of that one
// record; the upsert is one statement, queued whole while the record was never sent.
TEST_F(SyncEngineTest, AnUpsertAndItsPushNowAnswerWhatTheBackendSaid)
{
    auto& repo = OfflineRepository::instance();
    auto& engine = SyncEngine::instance();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::run(repo.upsertLocal("customers", id, customer("Ali"))));
    ASSERT_TRUE(test::run(repo.upsertLocal("customers", id, customer("Ali Raza"))));
    auto items = SyncQueue::instance().getPending();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().operation, SyncOperation::insert) << "never sent: still an insert, carrying the whole row";
    EXPECT_EQ(items.first().payload->value("phone_number"), "0300");
    EXPECT_EQ(items.first().payload->value("name"), "Ali Raza");
    EXPECT_FALSE(test::run(engine.pushNow("customers", id)).ok) << "offline: nothing was decided";
    goOnline();
    const auto sent = test::run(engine.pushNow("customers", id));
    EXPECT_TRUE(sent.ok) << sent.error.toStdString();
    EXPECT_EQ(harness->sql("SELECT name FROM customers WHERE id = '" + id + "'"), "Ali Raza");
    EXPECT_EQ(local("SELECT _sync_status FROM customers WHERE id = '" + id + "'"), "synced");

    test::fakeConnectivity().set(false);
    QVariantMap edited = customer("Ali Raza");
    edited.insert("phone_number", "0311");
    ASSERT_TRUE(test::run(repo.upsertLocal("customers", id, edited)));
    items = SyncQueue::instance().getPending();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().operation, SyncOperation::update) << "sent once: the backend knows the record";
    EXPECT_EQ(items.first().payload->value("phone_number"), "0311");
    goOnline();
    EXPECT_TRUE(test::run(engine.pushNow("customers", id)).ok);
    EXPECT_EQ(harness->sql("SELECT phone_number FROM customers WHERE id = '" + id + "'"), "0311");

    const QString stranger = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(repo.upsertLocal("customers", "theirs", {{"business_id", stranger}, {"name", "X"}, {"phone_number", "1"}})));
    const auto refused = test::run(engine.pushNow("customers", "theirs"));
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.unreachable);
    EXPECT_FALSE(refused.error.isEmpty());
}

// A delete not carried out can be taken back while it waits: the record shows again and no
// delete is left to send; one already sent cannot.
TEST_F(SyncEngineTest, AWaitingDeleteCanBeTakenBack)
{
    auto& repo = OfflineRepository::instance();
    goOnline();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces), sent = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (const QString& each : {id, sent}) {
        ASSERT_TRUE(test::run(repo.insertLocal("customers", each, customer("Row " + each))));
        ASSERT_TRUE(test::run(SyncEngine::instance().pushNow("customers", each)).ok);
    }
    ASSERT_TRUE(test::run(repo.deleteLocal("customers", sent)));
    ASSERT_TRUE(test::run(SyncEngine::instance().pushNow("customers", sent)).ok);
    EXPECT_FALSE(test::run(repo.withdrawDelete("customers", sent))) << "sent already: nothing to take back";

    test::fakeConnectivity().set(false);
    ASSERT_TRUE(test::run(repo.deleteLocal("customers", id)));
    EXPECT_EQ(test::run(repo.getAll("customers", business)).size(), 0);
    EXPECT_TRUE(test::run(repo.withdrawDelete("customers", id)));
    EXPECT_EQ(local("SELECT _sync_status FROM customers WHERE id = '" + id + "'"), "synced");
    EXPECT_EQ(test::run(repo.getAll("customers", business)).size(), 1) << "the record shows again";
    EXPECT_FALSE(SyncQueue::instance().waitingOf("customers", id)) << "no delete is left to send";
    goOnline();
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + id + "'"), "1");
}

// Two counters in one process: a push that resumes after the other counter's context became
// current still finishes with its own queue and database.
TEST_F(SyncEngineTest, APushResumedUnderAnotherCurrentContextStaysWithItsOwnDevice)
{
    test::fakeConnectivity().set(false);
    QStringList mine;
    for (int i = 0; i < 3; ++i) {
        mine << QUuid::createUuid().toString(QUuid::WithoutBraces);
        test::run(OfflineRepository::instance().insertLocal("customers", mine.last(), customer(QStringLiteral("A%1").arg(i))));
    }
    openDeviceB();
    test::fakeConnectivity().set(false);
    for (int i = 0; i < 2; ++i)
        test::run(OfflineRepository::instance().insertLocal("customers", QUuid::createUuid().toString(QUuid::WithoutBraces),
                                                            customer(QStringLiteral("B%1").arg(i))));
    AppContext& b = *deviceB;
    ASSERT_EQ(b.service<SyncQueue>().getPendingCount(), 2);

    deviceA->makeCurrent();
    goOnline();
    auto push = deviceA->service<SyncEngine>().pushPendingChanges();
    // While counter A's push waits for the backend, counter B becomes the current one.
    b.makeCurrent();
    test::run(std::move(push));

    EXPECT_EQ(deviceA->service<SyncQueue>().getPendingCount(), 0);
    EXPECT_EQ(b.service<SyncQueue>().getPendingCount(), 2) << "counter B's queue is not counter A's";
    for (const QString& id : mine)
        EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + id + "'"), "1");
    EXPECT_EQ(deviceA->service<OfflineDatabase>().connection().scalar("SELECT count(*) FROM customers WHERE _sync_status = 'synced'").toInt(), 3);
    EXPECT_EQ(b.service<OfflineDatabase>().connection().scalar("SELECT count(*) FROM customers WHERE _sync_status = 'synced'").toInt(), 0);
}

} // namespace
} // namespace tv
