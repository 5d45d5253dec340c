// Two counters of one shop keeping an expense book through the real backend: an edit on one
// reaches the other although that one holds the old copy, and the backend keeps it; a delete made
// offline never comes back on either counter; a restore brings the entry back whole (under a new
// id once its delete has reached the backend, which keeps deleted ids deleted), and the same bin
// copy restored on both counters before either hears of the other makes one account.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "features/expenses/services/expense_mirror.h"
#include "features/expenses/state/expense_account_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

class ExpenseStoresSyncTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("expenses", "Expenses");
    }
    static ExpenseAccountNotifier& accounts() { return expenseAccountsProvider(AppContext::current().scope()); }
    static ExpenseEntryNotifier& entries() { return expenseEntriesProvider(AppContext::current().scope()); }
    // This counter's changes pushed, its mirror documents written, then what the others did pulled in.
    void syncHere()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
        test::run(AppContext::current().service<ExpenseMirror>().flush());
        test::run(SyncEngine::instance().pullRemoteChanges(business, true));
        test::run(accounts().loadAccounts());
    }
    static QString queued(const QString& id)
    {
        return OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM _sync_queue WHERE record_id = ?", {id}).toString();
    }
    QString backend(const QString& column, const QString& table, const QString& id)
    {
        return harness->sql("SELECT " + column + " FROM " + table + " WHERE id = '" + id + "'");
    }
    QString addEntry(const QString& account, qint64 rupees)
    {
        EXPECT_TRUE(test::run(entries().addEntry(account, QStringLiteral("Rent"), QStringLiteral("March [Type:cash_out]"),
                                                 QDateTime(QDate(2026, 3, 10), QTime(11, 0)), Money::fromRupees(rupees), QStringLiteral("cust-7"),
                                                 QStringLiteral("https://files/march.jpg"))));
        return OfflineDatabase::instance().connection().scalar("SELECT id FROM expense_entries ORDER BY rowid DESC LIMIT 1").toString();
    }
};

TEST_F(ExpenseStoresSyncTest, AnEditReachesTheCounterHoldingTheOldCopy)
{
    if (!harness)
        GTEST_SKIP();
    ASSERT_TRUE(test::run(accounts().addAccount(QStringLiteral("Rent"), std::nullopt)));
    const QString rent = accounts().state().listOrEmpty().first().id;
    const QString march = addEntry(rent, 1000);
    syncHere();

    openCounterB();
    syncHere();
    ASSERT_EQ(accounts().account(rent)->name, "Rent") << "B holds the account in memory";
    ASSERT_EQ(entries().entry(march)->amount, Money::fromRupees(1000));

    counterA->makeCurrent();
    ASSERT_TRUE(test::run(accounts().editAccount(rent, QStringLiteral("Shop rent"), std::nullopt)));
    ExpenseEntryModel changed = *entries().entry(march);
    changed.amount = Money::fromRupees(1200);
    ASSERT_TRUE(test::run(entries().updateEntry(changed)));
    syncHere();

    counterB->makeCurrent();
    syncHere();
    EXPECT_EQ(accounts().account(rent)->name, "Shop rent");
    EXPECT_EQ(entries().entry(march)->amount, Money::fromRupees(1200));
    EXPECT_EQ(queued(rent), "0") << "B's load pushed nothing back";
    test::run(accounts().loadAccounts());
    test::settle();
    EXPECT_EQ(backend("name", "expense_accounts", rent), "Shop rent") << "the backend keeps A's edit";
    EXPECT_EQ(backend("amount::text", "expense_entries", march).toDouble(), 1200);
}

TEST_F(ExpenseStoresSyncTest, ADeleteMadeOfflineNeverReturnsAndARestoreBringsTheEntryBackWhole)
{
    if (!harness)
        GTEST_SKIP();
    ASSERT_TRUE(test::run(accounts().addAccount(QStringLiteral("Rent"), std::nullopt)));
    const QString rent = accounts().state().listOrEmpty().first().id;
    const QString march = addEntry(rent, 1000);
    const ExpenseEntryModel whole = *entries().entry(march);
    syncHere();
    openCounterB();
    syncHere();
    ASSERT_TRUE(entries().entry(march));

    goOnline(false);
    counterB->makeCurrent();
    ASSERT_TRUE(test::run(entries().deleteEntry(march)));
    test::run(accounts().loadAccounts());
    EXPECT_FALSE(entries().entry(march)) << "an offline load does not bring it back";
    goOnline(true);
    counterB->makeCurrent();
    test::run(accounts().loadAccounts());
    EXPECT_FALSE(entries().entry(march)) << "nor an online one before the push";
    syncHere();
    EXPECT_EQ(backend("count(*)", "expense_entries", march), "0");
    counterA->makeCurrent();
    syncHere();
    test::run(accounts().loadAccounts());
    EXPECT_FALSE(entries().entry(march)) << "gone on the other counter too";
    counterB->makeCurrent();
    syncHere();
    EXPECT_FALSE(entries().entry(march));

    RecycleBinNotifier& bin = recycleBinProvider(AppContext::current().scope());
    ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().loaded() && !bin.state().items.isEmpty(); }));
    const RecycleBinRestore restoring = test::run(bin.restoreItem(bin.state().items.first().id));
    ASSERT_TRUE(restoring.restored) << restoring.reason.toStdString();
    syncHere();
    // Its delete went out, and the backend keeps a deleted id deleted: the entry returns under an
    // id of its own.
    const QString back = harness->sql("SELECT id FROM expense_entries WHERE business_id = '" + business + "' AND attachment_url = 'https://files/march.jpg'");
    ASSERT_FALSE(back.isEmpty()) << "the restore reached the backend";
    counterA->makeCurrent();
    syncHere();
    const std::optional<ExpenseEntryModel> restored = entries().entry(back);
    ASSERT_TRUE(restored) << "back on the other counter";
    EXPECT_EQ(restored->partyId, whole.partyId);
    EXPECT_EQ(restored->attachmentUrl, whole.attachmentUrl);
    EXPECT_EQ(restored->expenseAccountId, rent);
    EXPECT_EQ(restored->amount, whole.amount);
}

// An edit made offline, then a delete and its restore before going online: the edit still goes
// out (the restore took the delete back, not the edit it had replaced) and reaches the other counter.
TEST_F(ExpenseStoresSyncTest, AnEditMadeBeforeADeleteAndItsRestoreStillGoesOut)
{
    if (!harness)
        GTEST_SKIP();
    ASSERT_TRUE(test::run(accounts().addAccount(QStringLiteral("Rent"), std::nullopt)));
    const QString rent = accounts().state().listOrEmpty().first().id;
    const QString march = addEntry(rent, 1000);
    syncHere();
    ASSERT_EQ(backend("count(*)", "expense_entries", march), "1");
    openCounterB();
    syncHere();
    ASSERT_TRUE(entries().entry(march));

    goOnline(false);
    counterA->makeCurrent();
    const std::optional<ExpenseEntryModel> before = entries().entry(march);
    ASSERT_TRUE(before);
    ExpenseEntryModel edited = *before;
    edited.amount = Money::fromRupees(1250);
    ASSERT_TRUE(test::run(entries().updateEntry(edited)));
    ASSERT_TRUE(test::run(entries().deleteEntry(march)));
    RecycleBinNotifier& bin = recycleBinProvider(AppContext::current().scope());
    ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().loaded() && !bin.state().items.isEmpty(); }));
    const RecycleBinRestore restoring = test::run(bin.restoreItem(bin.state().items.first().id));
    ASSERT_TRUE(restoring.restored) << restoring.reason.toStdString();
    EXPECT_EQ(queued(march), "1") << "the edit waits again";

    goOnline(true);
    counterA->makeCurrent();
    syncHere();
    ASSERT_TRUE(entries().entry(march));
    EXPECT_EQ(entries().entry(march)->amount, Money::fromRupees(1250)) << "the pull did not bring the older row back";
    counterB->makeCurrent();
    syncHere();
    ASSERT_TRUE(entries().entry(march));
    EXPECT_EQ(entries().entry(march)->amount, Money::fromRupees(1250)) << "the edit reached the other counter";
}

TEST_F(ExpenseStoresSyncTest, ACopyRestoredOnBothCountersComesBackOnce)
{
    if (!harness)
        GTEST_SKIP();
    ASSERT_TRUE(test::run(accounts().addAccount(QStringLiteral("Rent"), std::nullopt)));
    const QString rent = accounts().state().listOrEmpty().first().id;
    addEntry(rent, 1000);
    addEntry(rent, 250);
    syncHere();
    openCounterB();
    syncHere();
    counterA->makeCurrent();
    ASSERT_TRUE(test::run(accounts().deleteAccount(rent)));
    syncHere();
    counterB->makeCurrent();
    syncHere();
    ASSERT_FALSE(accounts().account(rent)) << "gone on B too";

    // Both restore the copy while neither has heard of the other's restore.
    for (AppContext* counter : {counterA, counterB.get()}) {
        counter->makeCurrent();
        RecycleBinNotifier& bin = recycleBinProvider(AppContext::current().scope());
        ASSERT_TRUE(test::waitUntil([&bin] { return bin.state().loaded() && bin.state().items.size() == 1; }));
        const RecycleBinRestore back = test::run(bin.restoreItem(bin.state().items.first().id));
        ASSERT_TRUE(back.restored) << back.reason.toStdString();
    }
    for (AppContext* counter : {counterA, counterB.get(), counterA}) {
        counter->makeCurrent();
        syncHere();
    }
    const QString where = "business_id = '" + business + "'";
    EXPECT_EQ(harness->sql("SELECT count(*) FROM expense_accounts WHERE " + where), "1") << "one account on the backend";
    EXPECT_EQ(harness->sql("SELECT count(*) FROM expense_entries WHERE " + where), "2") << "with its two entries, once";
    for (AppContext* counter : {counterA, counterB.get()}) {
        counter->makeCurrent();
        EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM expense_accounts WHERE coalesce(_sync_status, '') <> 'pending_delete'").toInt(), 1);
        EXPECT_EQ(OfflineDatabase::instance().connection().scalar("SELECT count(*) FROM expense_entries WHERE coalesce(_sync_status, '') <> 'pending_delete'").toInt(), 2);
    }
}

} // namespace
} // namespace tv
