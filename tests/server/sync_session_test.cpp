// The sync engine follows the session and the other counters: a sign-in pulls, another counter's
// change arrives on its own, and a session the server ends keeps every change waiting until the
// next sign-in sends it.
#include "core/backend/realtime_channel.h"
#include "core/backend/realtime_client.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/customers/state/customer_notifier.h"
#include "features/shell/services/backup_push.h"
#include "features/ledger/state/transaction_notifier.h"
#include "support/ledger_listed.h"
#include "support/two_counter_test.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

using namespace std::chrono_literals;

class SyncSessionTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("live", "Green Mart");
        SyncEngine::instance().initialize();
    }
    static void pushAll()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
    }
    static QString local(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static bool customerListed(const QString& name)
    {
        for (const CustomerModel& c : customersProvider().state().listOrEmpty())
            if (c.name == name)
                return true;
        return false;
    }
    static bool entryListed(const QString& notes)
    {
        if (!test::ledgerListed())
            return false;
        for (const TransactionModel& t : transactionsProvider().state().entries)
            if (t.notes.value_or(QString()) == notes)
                return true;
        return false;
    }
    QString uid() const { return *harness->sql("SELECT id FROM auth.users WHERE email = '" + email + "'").split('\n').begin(); }
};

TEST_F(SyncSessionTest, ASignInPullsAndAnotherCountersEntriesArriveOnTheirOwn)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    openCounterB();
    SyncEngine::instance().initialize();
    test::run(customersProvider().loadCustomers());
    test::run(transactionsProvider().loadTransactions());
    ASSERT_FALSE(customerListed("Ali"));

    counterA->makeCurrent();
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "0300 1234567"})));
    pushAll();
    // A new credential on B (here the same owner signing in again) pulls without anyone asking,
    // and the list that is already open there follows.
    counterB->makeCurrent();
    signInByCode(email);
    ASSERT_TRUE(test::waitUntil([] { return customerListed("Ali"); })) << "the sign-in pulled nothing";
    ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().watchedBusiness().size() > 0; }));

    // B's own entry comes back as a notice of its own: it needs no pull and no reload.
    QStringList pulledOnB;
    QObject::connect(&SyncEngine::instance(), &SyncEngine::rowsPulled, counterB.get(),
                     [&pulledOnB](const QString&, const QStringList& tables) { pulledOnB << tables; });
    const QString aliOnB = *customersProvider().state().listOrEmpty().first().id;
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(50), .customerId = aliOnB, .notes = "given at counter B", .subType = TransactionSubType::creditEntry})));
    pushAll();
    test::waitUntil([] { return false; }, 2s);
    EXPECT_FALSE(pulledOnB.contains("transactions")) << "B pulled back its own entry";

    // Counter A records an entry: B's open store has it within seconds, nobody reloading.
    counterA->makeCurrent();
    const QString ali = *customersProvider().state().listOrEmpty().first().id;
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(200), .customerId = ali, .notes = "paid at counter A", .subType = TransactionSubType::paymentReceived})));
    pushAll();
    ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed(); }));
    const QString entry = transactionsProvider().state().entries.first().id;
    counterB->makeCurrent();
    EXPECT_TRUE(test::waitUntil([] { return entryListed("paid at counter A"); })) << "B never heard of A's entry";

    // A deletes it: it leaves B too.
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(entry)));
    pushAll();
    counterB->makeCurrent();
    EXPECT_TRUE(test::waitUntil([] { return !entryListed("paid at counter A"); })) << "A's delete never reached B";
    EXPECT_EQ(local("SELECT count(*) FROM transactions WHERE id = '" + entry + "'"), "0");
}

TEST_F(SyncSessionTest, AChannelRefusedWithoutASessionJoinsOnceSomebodySignsIn)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    test::fakeSecureStorage().values.clear(); // this PC's keyring holds no session
    counterB = std::make_unique<AppContext>(home() + "/counter-b");
    connectClient();
    QStringList statuses;
    RealtimeChannel* channel = BackendClient::instance().realtime().channel("retail_sync_" + business);
    channel->subscribe([&statuses](const QString& status, const QString&) { statuses << status; });
    ASSERT_TRUE(test::waitUntil([&] { return channel->isRefused(); })) << statuses.join(',').toStdString();
    // Refused for want of a session: it does not ask again with nothing new to show.
    test::waitUntil([] { return false; }, 3s);
    EXPECT_EQ(statuses.count("CHANNEL_ERROR"), 1) << statuses.join(',').toStdString();
    signInByCode(email);
    EXPECT_TRUE(test::waitUntil([&] { return channel->isJoined(); })) << statuses.join(',').toStdString();
}

TEST_F(SyncSessionTest, ASessionTheServerEndsIsSaidAndItsChangesWaitForTheNextSignIn)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Khalid", .phone = "0300 7654321"})));
    const QString khalid = *customersProvider().state().listOrEmpty().first().id;
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction(
        {.amount = Money::fromRupees(300), .customerId = khalid, .notes = "old credit", .subType = TransactionSubType::creditEntry})));
    pushAll();
    ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed(); }));
    const QString oldEntry = transactionsProvider().state().entries.first().id;
    int endedSignals = 0;
    QObject::connect(&SyncEngine::instance(), &SyncEngine::sessionEndedChanged, &context(), [&endedSignals](bool ended) { endedSignals += ended; });

    // The server ends every session of the account (as removing a device once did).
    harness->sql("SELECT auth.revoke_user_tokens('" + uid() + "')");
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Bilal", .phone = "0301 1112223"})));
    ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(oldEntry)));
    test::run(SyncEngine::instance().pushPendingChanges());
    ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().sessionEnded(); }));
    test::settle();
    EXPECT_EQ(endedSignals, 1);
    EXPECT_EQ(SyncEngine::instance().status(), SyncStatus::error);
    EXPECT_FALSE(SyncEngine::instance().canPush());
    const int waiting = SyncEngine::instance().unsyncedCount();
    EXPECT_GE(waiting, 2) << "both changes wait";
    EXPECT_EQ(harness->sql("SELECT count(*) FROM transactions WHERE id = '" + oldEntry + "'"), "1");
    EXPECT_FALSE(entryListed("old credit")) << "the delete stays as it was made";
    EXPECT_EQ(local("SELECT _sync_status FROM transactions WHERE id = '" + oldEntry + "'"), "pending_delete");
    // "Backup Data" says why nothing went, not that the PC is offline or synced.
    const BackupPushOutcome backup = test::run(pushBackupNow(SyncEngine::instance()));
    EXPECT_EQ(backup.kind, BackupPushOutcome::Kind::signedOut);
    EXPECT_TRUE(backup.message().endsWith(SyncEngine::kSessionEndedText)) << backup.message().toStdString();

    // A restart still knows, and still keeps the queue.
    restartApp();
    counterA = &context();
    connectClient();
    ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().sessionEnded(); })) << "forgotten at the restart";
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), waiting);

    // Signing in again sends what waited.
    SyncEngine::instance().initialize();
    signInByCode(email);
    EXPECT_FALSE(SyncEngine::instance().sessionEnded());
    ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
    EXPECT_EQ(harness->sql("SELECT count(*) FROM transactions WHERE id = '" + oldEntry + "'"), "0");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE name = 'Bilal' AND business_id = '" + business + "'"), "1");
}

TEST_F(SyncSessionTest, AChangeRefusedForGoodLeavesTheQueueAndIsSaidOnce)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    QStringList refused;
    QObject::connect(&SyncEngine::instance(), &SyncEngine::changeRefused, &context(),
                     [&refused](const QString& table, const QString& id, const QString&) { refused << table + "/" + id; });
    // A row of a business this owner has no part in: row-level security refuses it every time.
    const QString stranger = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_TRUE(test::run(OfflineRepository::instance().insertLocal(
        "customers", id, QVariantMap{{"business_id", stranger}, {"name", "Nobody's"}, {"phone_number", "0300"}})));
    test::run(SyncEngine::instance().pushPendingChanges());
    test::run(SyncEngine::instance().pushPendingChanges());
    EXPECT_EQ(refused, QStringList{"customers/" + id}) << "said once, not on every pass";
    EXPECT_EQ(SyncEngine::instance().unsyncedCount(), 0) << "it left the queue";
    EXPECT_EQ(local("SELECT _sync_status FROM customers WHERE id = '" + id + "'"), "synced");
    EXPECT_EQ(harness->sql("SELECT count(*) FROM customers WHERE id = '" + id + "'"), "0");
}

TEST_F(SyncSessionTest, ACounterWhoseLiveChangesWereDownPullsWhatChangedMeanwhile)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    test::run(SyncEngine::instance().syncAll(true));
    ASSERT_TRUE(test::waitUntil([this] { return SyncEngine::instance().watchedBusiness() == business; }));
    RealtimeChannel* channel = BackendClient::instance().realtime().channel(SyncEngine::rowsChannelName(business));
    ASSERT_TRUE(test::waitUntil([&] { return channel->isJoined(); }));

    // The server is away for a moment, and another counter's row lands meanwhile: no notice of it
    // is ever sent, and the last pull was seconds ago.
    harness->stopServer();
    ASSERT_TRUE(test::waitUntil([&] { return !channel->isJoined(); }));
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    harness->sql("INSERT INTO customers (id, business_id, name, phone_number) VALUES ('" + id + "', '" + business
                 + "', 'Zubair', '0300 5550001')");
    ASSERT_TRUE(harness->startServer());
    ASSERT_TRUE(test::waitUntil([&] { return channel->isJoined(); })) << "the live changes never came back";
    EXPECT_TRUE(test::waitUntil([&] { return local("SELECT count(*) FROM customers WHERE id = '" + id + "'") == "1"; }))
        << "the row that landed while the channel was down never arrived";
}

} // namespace
} // namespace tv
