// The recycle bin is the shop's: what one counter deletes, another can put back, and the record
// then returns on every counter; an item restored or out of its 30 days leaves every counter.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/utils/notice_log.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/fake_plugins.h"
#include "support/two_counter_test.h"
#include "support/book_balances.h"

namespace tv {
namespace {

using namespace std::chrono_literals;

class RecycleBinTwoCounterTest : public test::TwoCounterTest {
protected:
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("recyclebin", "Madina General Store");
    }
    static void push()
    {
        test::run(SyncEngine::instance().pushPendingChanges());
        ASSERT_TRUE(test::waitUntil([] { return SyncEngine::instance().unsyncedCount() == 0; }));
    }
    static RecycleBinNotifier& loadedBin()
    {
        test::run(recycleBinProvider().load());
        return recycleBinProvider();
    }
    static QStringList supplierNames()
    {
        test::run(suppliersProvider().loadSuppliers());
        QStringList names;
        for (const SupplierModel& s : suppliersProvider().state().listOrEmpty())
            names << s.name;
        return names;
    }
    // The push of a delete may still be on its way when the queue is empty.
    void waitForBackendSuppliers(int count)
    {
        ASSERT_TRUE(test::waitUntil([this, count] {
            const auto rows = test::run(BackendClient::instance().from("suppliers").select().eq("business_id", business).execute());
            return rows.ok() && rows.value && rows.value->size() == count;
        }));
    }
    QJsonArray backendItems()
    {
        const auto rows = test::run(BackendClient::instance().from("recycle_bin_items").select().eq("business_id", business).execute());
        EXPECT_TRUE(rows.ok()) << rows.errorText().toStdString();
        return rows.value.value_or(QJsonArray());
    }
};

TEST_F(RecycleBinTwoCounterTest, ASupplierDeletedOnOneCounterIsPutBackFromTheOtherAndReturnsOnBoth)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Green Mart", .phone = "0321 7654321"})));
    const QString deleted = *suppliersProvider().state().listOrEmpty().first().id;
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(700), .supplierId = deleted,
                                                                 .subType = TransactionSubType::creditEntry,
                                                                 .paymentMethod = LedgerPaymentMethod::bank})));
    push();
    ASSERT_TRUE(test::run(suppliersProvider().deleteSupplier(*suppliersProvider().state().listOrEmpty().first().id)));
    ASSERT_TRUE(test::waitUntil([] { return recycleBinProvider().state().items.size() == 1; }));
    push();
    waitForBackendSuppliers(0);
    ASSERT_EQ(backendItems().size(), 1);
    ASSERT_TRUE(supplierNames().isEmpty()) << "the deleted supplier came back on the counter that deleted it";

    openCounterB();
    // What B's start pulls: the books, with the deleted supplier's entry.
    test::run(transactionsProvider().loadTransactions());
    RecycleBinNotifier& binOnB = loadedBin();
    ASSERT_EQ(binOnB.state().items.size(), 1) << "the item deleted on A is in B's bin";
    EXPECT_EQ(binOnB.state().items[0].title, "Supplier: Green Mart");
    const RecycleBinRestore outcome = test::run(binOnB.restoreItem(binOnB.state().items[0].id));
    ASSERT_TRUE(outcome.restored) << outcome.reason.toStdString();
    EXPECT_EQ(supplierNames(), QStringList{"Green Mart"});
    push();
    waitForBackendSuppliers(1);
    EXPECT_TRUE(backendItems().isEmpty());

    counterA->makeCurrent();
    EXPECT_EQ(supplierNames(), QStringList{"Green Mart"}) << "the supplier is back on the counter that deleted it";
    test::run(transactionsProvider().loadTransactions());
    const QString back = *suppliersProvider().state().listOrEmpty().first().id;
    EXPECT_NE(back, deleted);
    EXPECT_EQ(test::bookBalance(PartyKind::supplier, back), Money::fromRupees(700)) << "with its balance";
    EXPECT_TRUE(loadedBin().state().items.isEmpty()) << "and its item left that counter's bin";
}

TEST_F(RecycleBinTwoCounterTest, AnItemOutOfItsThirtyDaysLeavesTheBackendAndTheOtherCounter)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    test::run(recycleBinProvider().addItem({"supplier", "party", "Supplier: Old Shop", "Supplier Account", QJsonObject{{"name", "Old Shop"}}}));
    push();
    openCounterB();
    ASSERT_EQ(loadedBin().state().items.size(), 1);

    counterA->makeCurrent();
    test::fakeConnectivity().set(false);
    // The item is past its thirty days in counter A's file only, as a start a month later finds
    // it. The clock itself is not moved: every service of both counters in this process reads
    // it (the sessions' renewals, counter B's own bin), and what they did meanwhile hung on how
    // many events a busy machine let through.
    const QString monthAgo = QDateTime::currentDateTimeUtc().addSecs(-RecycleBinItem::kKeepSeconds - 60).toString(Qt::ISODateWithMs);
    OfflineDatabase::instance().connection().run("UPDATE recycle_bin_items SET deleted_at = ?", {monthAgo});
    // As the bin is read on that start: what the file holds, then the purge.
    test::run(recycleBinProvider().load());
    test::run(recycleBinProvider().purgeExpiredItems());
    EXPECT_TRUE(recycleBinProvider().state().items.isEmpty());
    test::fakeConnectivity().set(true);
    ASSERT_TRUE(test::waitUntil([] { return ConnectivityService::instance().isOnline(); })) << "the probe did not confirm";
    push();
    // The queue empties when the delete is sent, a moment before the backend has taken it.
    const auto localState = [] {
        QStringList lines;
        SqliteConnection& c = OfflineDatabase::instance().connection();
        for (const QVariantMap& r : c.query("SELECT id, _sync_status FROM recycle_bin_items"))
            lines << "row " + r.value("id").toString() + " " + r.value("_sync_status").toString();
        for (const QVariantMap& r : c.query("SELECT table_name, record_id, operation, status, error_message FROM _sync_queue"))
            lines << "queued " + r.value("table_name").toString() + " " + r.value("record_id").toString() + " " + r.value("operation").toString() + " "
                    + r.value("status").toString() + " " + r.value("error_message").toString();
        return lines.join('\n').toStdString();
    };
    EXPECT_TRUE(test::waitUntil([this] { return backendItems().isEmpty(); }))
        << "purged for the whole shop; here:\n" << localState() << "\nthe sync engine said:\n" << notice_log::recent().mid(std::max<qsizetype>(0, notice_log::recent().size() - 60)).join('\n').toStdString();

    counterB->makeCurrent();
    EXPECT_TRUE(test::waitUntil([] { return loadedBin().state().items.isEmpty(); }));
}

} // namespace
} // namespace tv
