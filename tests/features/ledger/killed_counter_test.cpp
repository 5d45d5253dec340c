// A counter selling goods on credit is killed with SIGKILL again and again while its stores write:
// the file opens clean, every row has its queued change and every queued change its row, the stock
// equals its movements, each entry has its cash-book row and its goods' movement, and every sale
// the counter had finished is there.
#include "core/offline/offline_database.h"
#include "core/utils/notice_log.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "support/child_routine.h"
#include "support/killed_counter.h"
#include "support/products_listed.h"

#include <QtCore/QUuid>

#include <csignal>

namespace tv {
namespace {

const QString kRice = QStringLiteral("Rice");

// The counter: one product, then sales of one bag each (its entry, its cash-book row and its stock
// movement), and now and then a delivery of two bags, until it is killed.
int sellUntilKilled()
{
    test::installFakePlugins();
    test::fakeConnectivity().set(false);
    AppContext context(qEnvironmentVariable("TALVORO_HOME"));
    auto& products = productsProvider(context.scope());
    auto& ledger = transactionsProvider(context.scope());
    // The ledger reads no list: its sales go straight to the file.
    if (!test::waitUntil([&] { return test::productsListed(products); }))
        return 3;
    const std::optional<QString> rice = test::productOfCounter(products, kRice, 100000);
    if (!rice)
        return 4;
    for (int i = 0;; ++i) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        StockMovementRequest bag{.direction = StockDirection::stockOut, .productId = *rice, .quantity = 1,
                                 .referenceType = StockReference::transaction, .referenceId = id};
        TransactionNotifier::NewEntry sale{.amount = Money::fromRupees(250), .customId = id};
        sale.alongside = products.bookingsOf({bag});
        if (test::run(ledger.addTransaction(sale)))
            test::acknowledge(id.toUtf8());
        if (i % 5 == 4) {
            StockMovementRequest delivery{.direction = StockDirection::stockIn, .productId = *rice, .quantity = 2};
            test::run(products.addStockMovement(delivery));
        }
    }
}

const bool registered = test::registerChildRoutine("selling-counter", sellUntilKilled);

// A run of an older version, killed between a sale's movement and the figure it moves: the figure
// is left apart from the movements, and the run never closes.
int leaveStockApart()
{
    test::installFakePlugins();
    test::fakeConnectivity().set(false);
    AppContext context(qEnvironmentVariable("TALVORO_HOME"));
    auto& products = productsProvider(context.scope());
    if (!test::waitUntil([&] { return test::productsListed(products); }))
        return 3;
    ProductModel p = ProductNotifier::draft();
    p.name = kRice;
    p.stockQuantity = 20;
    if (!test::run(products.addProduct(p)))
        return 4;
    const QString rice = products.state().list().first().id;
    StockMovementRequest bag{.direction = StockDirection::stockOut, .productId = rice, .quantity = 3};
    if (!test::run(products.addStockMovement(bag)))
        return 5;
    context.service<OfflineDatabase>().connection().run("UPDATE products SET stock_quantity = 20 WHERE id = ?", {rice});
    test::acknowledge(rice.toUtf8());
    ::raise(SIGKILL);
    return 0;
}

const bool registeredApart = test::registerChildRoutine("stock-left-apart", leaveStockApart);

TEST(KilledCounterTest, EverySaleIsWholeAndTheStockIsItsMovements)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = test::counterEnvironment(home);
    QSet<QString> acknowledged;
    constexpr int kKills = 20;
    for (int round = 0; round < kKills; ++round) {
        // Killed at a different point of its work each time.
        const QByteArrayList acked = test::runAndKill("selling-counter", env, 3 + (round * 7) % 23);
        ASSERT_FALSE(acked.isEmpty()) << "round " << round << ": the counter did not get going";
        for (const QByteArray& id : acked)
            acknowledged.insert(QString::fromUtf8(id));
    }

    auto c = OfflineDatabase::openFile(home.path() + "/talvoro_offline.db");
    EXPECT_EQ(c->scalar("PRAGMA integrity_check").toString(), "ok");

    // Offline all along: every row waits with its change queued, and every queued change has its row.
    test::expectEveryRowQueued(*c, {"transactions", "cash_entries", "stock_movements", "products"});

    // The stock is what its movements add up to.
    const test::StockAgainstMovements stock = test::stockAgainstMovements(*c, kRice);
    EXPECT_EQ(stock.held, stock.moved);

    // Each entry with its cash-book row and its bag, and no bag sold without its entry.
    EXPECT_EQ(c->scalar("SELECT count(*) FROM transactions t WHERE NOT EXISTS (SELECT 1 FROM cash_entries e WHERE e.id = t.id)").toInt(), 0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM transactions t WHERE (SELECT count(*) FROM stock_movements m WHERE m.reference_id = t.id) != 1")
                  .toInt(),
              0);
    EXPECT_EQ(c->scalar("SELECT count(*) FROM stock_movements m WHERE m.direction = 'stock_out' AND NOT EXISTS "
                        "(SELECT 1 FROM transactions t WHERE t.id = m.reference_id)")
                  .toInt(),
              0);

    // Every sale the counter had finished before a kill is there.
    const QSet<QString> lost = test::acknowledgedButLost(*c, "transactions", acknowledged);
    EXPECT_TRUE(lost.isEmpty()) << lost.size() << " finished sales were lost";
}

TEST(KilledCounterTest, AfterARunThatNeverClosedTheStockIsPutBackToItsMovements)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment env = test::counterEnvironment(home);
    const QByteArrayList acked = test::runAndKill("stock-left-apart", env, 1);
    ASSERT_EQ(acked.size(), 1);
    const QString rice = QString::fromUtf8(acked.first());
    test::installFakePlugins();
    notice_log::clear();
    {
        AppContext next(home.path());
        SqliteConnection& c = next.service<OfflineDatabase>().connection();
        EXPECT_EQ(c.scalar("SELECT stock_quantity FROM products WHERE id = ?", {rice}).toDouble(), 17) << "20 opening, 3 sold";
        EXPECT_EQ(notice_log::withPrefix("OfflineDatabase notice: ").filter("put right").size(), 1);
        // Apart again within a run that closes: the next start leaves it, as nothing was killed.
        c.run("UPDATE products SET stock_quantity = 20 WHERE id = ?", {rice});
    }
    AppContext after(home.path());
    EXPECT_EQ(after.service<OfflineDatabase>().connection().scalar("SELECT stock_quantity FROM products WHERE id = ?", {rice}).toDouble(), 20);
}

} // namespace
} // namespace tv
