// A ledger entry with item lines deleted on two counters of one shop through the real backend:
// its goods come back once however many counters delete it before they hear of each other, and
// its restore takes them out again once.
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/offline/sync_engine.h"
#include "core/utils/text_values.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/money_printer.h"
#include "support/two_counter_test.h"

namespace tv {
namespace {

constexpr double kOpening = 10;
constexpr double kGiven = 3;

class EntryGoodsTwoCountersTest : public test::TwoCounterTest {
protected:
    // Counter A stocks Chai and books an entry that gives 3 of it out, as the entry form saves
    // one; counter B has the product and the entry. A is current afterwards.
    void SetUp() override
    {
        TwoCounterTest::SetUp();
        if (!harness)
            return;
        openShop("entry-goods", "Chai Corner");
        SyncEngine::instance().initialize();
        product = stockedProduct("Chai", kOpening);
        ASSERT_FALSE(product.isEmpty());
        entry = newUuid();
        StockMovementRequest out{.direction = StockDirection::stockOut, .productId = product, .quantity = kGiven,
                                 .referenceType = StockReference::transaction, .referenceId = entry};
        TransactionNotifier::NewEntry e{.amount = test::rs(150), .customId = entry};
        e.alongside = productsProvider().bookingsOf({out});
        ASSERT_TRUE(test::run(transactionsProvider().addTransaction(e)));
        pushHere();

        openCounterB();
        SyncEngine::instance().initialize();
        pullHere();
        ASSERT_TRUE(test::waitUntil([this] { return transactionsProvider().storedEntry(entry).has_value(); })) << "B never had the entry";
        ASSERT_EQ(stockHere(), kOpening - kGiven);
        counterA->makeCurrent();
    }
    static void pullHere()
    {
        test::run(SyncEngine::instance().syncAll(true));
        test::run(productsProvider().loadProducts());
        test::run(transactionsProvider().loadTransactions());
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    double stockHere() const { return productsProvider().productById(product).value_or(ProductModel{}).stockQuantity; }
    double serverStock() const { return serverStockOf(product); }

    QString product, entry;
};

TEST_F(EntryGoodsTwoCountersTest, TwoCountersDeletingOneEntryGiveItsGoodsBackOnceAndItsRestoreTakesThemOnce)
{
    if (!harness)
        GTEST_SKIP() << "no backend harness";
    // Neither counter reaches the server while both delete the entry.
    goOnline(false);
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(entry))) << transactionsProvider().lastError().value_or("").toStdString();
        EXPECT_EQ(stockHere(), kOpening) << (c == counterA ? "counter A" : "counter B");
    }

    goOnline(true);
    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        pushHere();
    }
    EXPECT_EQ(serverStock(), kOpening) << "the server took the goods back twice, or never";
    EXPECT_EQ(harness->sql("SELECT count(*) FROM stock_movements WHERE reference_id = '" + entry + "' AND direction = 'stock_in'"), "1");

    // A puts the entry back from its recycle bin: the goods leave again, once.
    counterA->makeCurrent();
    ASSERT_TRUE(test::waitUntil([] { return !recycleBinProvider().state().items.isEmpty(); }));
    const RecycleBinRestore back = test::run(recycleBinProvider().restoreItem(recycleBinProvider().state().items.first().id));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    EXPECT_EQ(stockHere(), kOpening - kGiven);
    pushHere();
    EXPECT_EQ(serverStock(), kOpening - kGiven);

    for (AppContext* c : {counterA, counterB.get()}) {
        c->makeCurrent();
        pullHere();
        EXPECT_EQ(stockHere(), kOpening - kGiven) << (c == counterA ? "counter A" : "counter B");
    }
}

} // namespace
} // namespace tv
