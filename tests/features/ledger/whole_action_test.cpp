// A user action that writes several rows stores all of them with their queued changes, or none:
// an entry with its goods' movements and its cash-book row, a stock movement with the figure it
// moves, a new product with its opening movement. Each case breaks one of the rows the action
// writes and looks at what the file and the lists hold afterwards.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/products/state/product_notifier.h"
#include "support/ledger_listed.h"
#include "support/test_app.h"
#include "support/products_listed.h"

namespace tv {
namespace {

// Runs each action offline against the app's SQLite file, starting from one product, rice, with a
// stock of 20. A case breaks one of the rows an action writes, by renaming its table away or by a
// trigger that aborts the update, runs the action, mends the file and only then looks at the
// outcome. The mending has to come first, because the counting queries name the same tables. What
// the file holds is read by SQL and what the lists show is read from the notifiers, so a list that
// ran ahead of a refused write is caught as well.
class WholeActionTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        // The three lists have to be loaded before the first action: the later checks ask the
        // notifiers for single entries and products, and those are found only once they are
        // listed.
        ASSERT_TRUE(test::waitUntil([] {
            return test::ledgerListed() && test::cashListed() && test::productsListed();
        }));
        // A product added with stock also writes an opening movement, so each test starts with a
        // stock of 20 and one movement, not none.
        ProductModel rice = ProductNotifier::draft();
        rice.name = QStringLiteral("Rice");
        rice.stockQuantity = 20;
        ASSERT_TRUE(test::run(productsProvider().addProduct(rice)));
        // Takes rice to be the first product listed; another product ahead of it would point each
        // stock check at the wrong row.
        m_rice = productsProvider().state().list().first().id;
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    static int count(const QString& sql) { return db().scalar(sql.toUtf8()).toInt(); }
    static double storedStock(const QString& id) { return db().scalar("SELECT stock_quantity FROM products WHERE id = ?", {id}).toDouble(); }
    // The product has to be listed, as the result is used without a check for an empty answer.
    double listedStock() const { return productsProvider().productById(m_rice)->stockQuantity; }
    int movements() const { return count("SELECT count(*) FROM stock_movements WHERE product_id = '" + m_rice + "'"); }
    // Counts the whole queue, whatever record a change belongs to. The tests therefore compare two
    // readings taken around an action, not an absolute number.
    int queued() const { return count(QStringLiteral("SELECT count(*) FROM _sync_queue")); }

    // A sale of 3 rice on credit, settled in cash (so it has a cash-book row too).
    QCoro::Task<bool> saleWithGoods(const QString& id)
    {
        // The movement is not stored here. bookingsOf turns the request into something the entry
        // carries along, so the goods are booked inside the entry's own write and fall with it.
        // The given id lets a test find the entry and its cash row, which share it.
        StockMovementRequest out;
        out.direction = StockDirection::stockOut;
        out.productId = m_rice;
        out.quantity = 3;
        TransactionNotifier::NewEntry entry{.amount = Money::fromRupees(300), .customId = id};
        entry.alongside = productsProvider().bookingsOf({out});
        return transactionsProvider().addTransaction(entry);
    }

    QString m_rice;
};

// Breaks a different row of the same sale in each case and expects the other rows to be gone too,
// from the file, the lists and the queue.
TEST_F(WholeActionTest, AnEntryIsStoredWithItsGoodsAndItsCashRowOrNotAtAll)
{
    struct Case {
        const char* what;
        const char* breaking; // SQL that makes one of the rows fail; empty: nothing breaks
        // Undoes what breaking did, so the next case starts from a whole file; empty where nothing
        // was broken.
        const char* mending;
        bool stored;
    };
    // The case that succeeds runs first and takes the stock from 20 to 17 and the movements from 1
    // to 2. The three failing cases must then leave exactly 17 and 2.
    const Case cases[] = {
        {"every row stored", "", "", true},
        {"the goods' movement cannot be stored", "ALTER TABLE stock_movements RENAME TO stock_movements_away",
         "ALTER TABLE stock_movements_away RENAME TO stock_movements", false},
        {"the stock figure cannot be moved",
         "CREATE TRIGGER stuck BEFORE UPDATE OF stock_quantity ON products BEGIN SELECT RAISE(ABORT, 'disk trouble'); END",
         "DROP TRIGGER stuck", false},
        {"the cash-book row cannot be stored", "ALTER TABLE cash_entries RENAME TO cash_entries_away",
         "ALTER TABLE cash_entries_away RENAME TO cash_entries", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh id for each case, sale-1 to sale-4, so rows stored by the first case cannot be
        // mistaken for rows of a later one.
        const QString id = QStringLiteral("sale-%1").arg(++n);
        // Read anew in each case, since the first one changes all three figures.
        const int queuedBefore = queued();
        const int movementsBefore = movements();
        const double stockBefore = storedStock(m_rice);
        // An empty string starts with its terminator, so the case that breaks nothing runs no SQL
        // here or at the mending.
        if (*c.breaking)
            db().run(c.breaking);
        // The answer is kept and checked after the mending; a renamed table could not be counted
        // before that.
        const bool answer = test::run(saleWithGoods(id));
        if (*c.mending)
            db().run(c.mending);
        EXPECT_EQ(answer, c.stored);
        EXPECT_EQ(count("SELECT count(*) FROM transactions WHERE id = '" + id + "'"), c.stored ? 1 : 0);
        EXPECT_EQ(count("SELECT count(*) FROM cash_entries WHERE id = '" + id + "'"), c.stored ? 1 : 0);
        EXPECT_EQ(movements(), movementsBefore + (c.stored ? 1 : 0));
        EXPECT_EQ(storedStock(m_rice), stockBefore - (c.stored ? 3 : 0));
        EXPECT_EQ(listedStock(), storedStock(m_rice)) << "the list shows what the file holds";
        // The lists must not show an entry the file refused, nor miss one it took.
        EXPECT_EQ(transactionsProvider().entry(id).has_value(), c.stored);
        EXPECT_EQ(cashEntryProvider().entry(id).has_value(), c.stored);
        // The entry, its cash row, the movement and the voucher that books the entry (its header,
        // two lines and audit row): seven changes queued, or none.
        EXPECT_EQ(queued() - queuedBefore, c.stored ? 7 : 0);
        if (!c.stored) {
            EXPECT_EQ(transactionsProvider().lastError(), TransactionNotifier::kNotSaved);
        }
    }
}

// Covers the two product actions of several rows: a delivery with the stock figure, and a new
// product with its opening movement.
TEST_F(WholeActionTest, AStockMovementAndTheFigureItMovesLandTogether)
{
    auto& products = productsProvider();
    StockMovementRequest delivery;
    delivery.direction = StockDirection::stockIn;
    delivery.productId = m_rice;
    delivery.quantity = 5;
    // The trigger stops only the update of the stock figure. The movements table still takes rows,
    // so a movement that was not taken back would show as a count of 2.
    db().run("CREATE TRIGGER stuck BEFORE UPDATE OF stock_quantity ON products BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    EXPECT_FALSE(test::run(products.addStockMovement(delivery)));
    db().run("DROP TRIGGER stuck");
    EXPECT_EQ(movements(), 1) << "only the opening movement";
    EXPECT_EQ(storedStock(m_rice), 20);
    EXPECT_EQ(listedStock(), 20);

    // The same request goes through once the trigger is gone: 20 + 5 = 25, added once, so the
    // failed try left nothing behind.
    ASSERT_TRUE(test::run(products.addStockMovement(delivery)));
    EXPECT_EQ(movements(), 2);
    EXPECT_EQ(storedStock(m_rice), 25);
    EXPECT_EQ(listedStock(), 25);

    // A new product whose opening movement cannot be stored is not stored either.
    db().run("ALTER TABLE stock_movements RENAME TO stock_movements_away");
    // The products table is untouched, so the product row alone could be stored; it is the opening
    // movement for the stock of 8 that fails.
    ProductModel sugar = ProductNotifier::draft();
    sugar.name = QStringLiteral("Sugar");
    sugar.stockQuantity = 8;
    EXPECT_FALSE(test::run(products.addProduct(sugar)));
    db().run("ALTER TABLE stock_movements_away RENAME TO stock_movements");
    EXPECT_EQ(count("SELECT count(*) FROM products WHERE name = 'Sugar'"), 0);
    EXPECT_EQ(products.lastError(), ProductNotifier::kNotSaved);
}

// Starts from the cash book, where the row that fails is the ledger entry written for the party.
TEST_F(WholeActionTest, APartysCashEntryIsStoredWithItsLedgerEntryOrNotAtAll)
{
    auto& cash = cashEntryProvider();
    // Both sides use this id, which is why one id finds the row in cash_entries and in
    // transactions.
    const CashEntryNotifier::NewCashEntry paid{.direction = CashDirection::cashIn, .partyId = QStringLiteral("c-ali"),
                                               .amount = Money::fromRupees(500), .partyType = CashEntryModel::kCustomer,
                                               .id = QStringLiteral("paid-1")};
    db().run("ALTER TABLE transactions RENAME TO transactions_away");
    EXPECT_FALSE(test::run(cash.addCashEntry(paid)));
    db().run("ALTER TABLE transactions_away RENAME TO transactions");
    EXPECT_EQ(count("SELECT count(*) FROM cash_entries WHERE id = 'paid-1'"), 0);
    EXPECT_FALSE(cash.entry("paid-1"));

    ASSERT_TRUE(test::run(cash.addCashEntry(paid)));
    EXPECT_EQ(count("SELECT count(*) FROM cash_entries WHERE id = 'paid-1'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM transactions WHERE id = 'paid-1' AND customer_id = 'c-ali'"), 1);
    EXPECT_TRUE(transactionsProvider().entry("paid-1").has_value()) << "the ledger lists its entry at once";
    // One change for the cash row and one for the ledger entry. The filter on the record id leaves
    // out whatever is queued under other ids.
    EXPECT_EQ(count("SELECT count(*) FROM _sync_queue WHERE record_id = 'paid-1'"), 2);
}

// An edit on either side of a mirrored pair is stored on both sides or on neither: a ledger entry
// with its cash-book copy, a party's cash-book entry with its ledger entry.
TEST_F(WholeActionTest, AnEditOfAMirroredEntryChangesBothSidesOrNeither)
{
    // Gives the first half its pair: a ledger entry and a cash row of 300, both under sale-1.
    ASSERT_TRUE(test::run(saleWithGoods(QStringLiteral("sale-1"))));
    // A table name cannot be bound as an SQL parameter, so it is put into the text, while the id
    // is bound.
    auto amountIn = [](const char* table, const char* id) {
        return db().scalar(QStringLiteral("SELECT amount FROM %1 WHERE id = ?").arg(table).toUtf8(), {QString::fromLatin1(id)}).toDouble();
    };
    // Taken after the sale, whose own changes are already queued; the refused edit must add none.
    const int queuedBefore = queued();
    // The table broken is that of the copy, not of the entry being edited, so the edit's own row
    // could be written and has to be taken back to 300.
    db().run("ALTER TABLE cash_entries RENAME TO cash_entries_away");
    EXPECT_FALSE(test::run(transactionsProvider().updateTransaction(
        {.id = QStringLiteral("sale-1"), .amount = Money::fromRupees(450)})));
    db().run("ALTER TABLE cash_entries_away RENAME TO cash_entries");
    EXPECT_EQ(amountIn("transactions", "sale-1"), 300) << "the ledger edit went with its cash copy";
    EXPECT_EQ(transactionsProvider().entry("sale-1")->amount, Money::fromRupees(300));
    EXPECT_EQ(queued(), queuedBefore);

    auto& cash = cashEntryProvider();
    ASSERT_TRUE(test::run(cash.addCashEntry({.direction = CashDirection::cashIn, .partyId = QStringLiteral("c-ali"),
                                             .amount = Money::fromRupees(500), .partyType = CashEntryModel::kCustomer,
                                             .id = QStringLiteral("paid-1")})));
    // The same from the other side: the cash row could take 700, but its ledger entry cannot, so
    // 500 stays.
    db().run("ALTER TABLE transactions RENAME TO transactions_away");
    EXPECT_FALSE(test::run(cash.updateCashEntry({.id = QStringLiteral("paid-1"), .amount = Money::fromRupees(700)})));
    db().run("ALTER TABLE transactions_away RENAME TO transactions");
    EXPECT_EQ(amountIn("cash_entries", "paid-1"), 500) << "the cash edit went with its ledger entry";
    EXPECT_EQ(cash.entry("paid-1")->amount, Money::fromRupees(500));

    ASSERT_TRUE(test::run(cash.updateCashEntry({.id = QStringLiteral("paid-1"), .amount = Money::fromRupees(700)})));
    EXPECT_EQ(amountIn("cash_entries", "paid-1"), 700);
    EXPECT_EQ(amountIn("transactions", "paid-1"), 700);
    // The file is in step as soon as the edit returns, but the ledger's list may follow a little
    // later, hence the wait.
    EXPECT_TRUE(test::waitUntil([] { return transactionsProvider().entry("paid-1")->amount == Money::fromRupees(700); }));
}

} // namespace
} // namespace tv
