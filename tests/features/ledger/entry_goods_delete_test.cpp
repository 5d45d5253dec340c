// A ledger entry with item lines, deleted and restored on the shop's real books: its delete gives
// the goods back with its cash-book copy and its recycle-bin copy in one transaction, and its
// restore brings it back on its own day and takes the goods out again.
#include "features/ledger/models/transaction_item.h"
#include "features/ledger/state/entry_goods.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/shop_books.h"

#include "core/utils/text_values.h"
#include "support/money_printer.h"

namespace tv {
namespace {

using test::Books;

// The tests take snapshots of the books and compare them whole, so one check covers the stock, the
// cash and the party's balance together. Single rows are counted by SQL where a snapshot would not
// tell which copy is still there.
class EntryGoodsDeleteTest : public test::ShopBooksTest {
protected:
    // The bin must be loaded before a test starts, since the tests wait for its list to be no
    // longer empty and then take its first item.
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        ASSERT_TRUE(test::waitUntil([] { return recycleBinProvider().state().loaded(); }));
    }

    // 3 Chai given to Ali, settled in cash (so it has a cash-book copy), as the entry form saves
    // it: the goods leave by a movement naming the entry.
    QString giveChai(const QDateTime& when, const QString& product = {})
    {
        // The id is made before the entry is saved, because the stock movement has to name the
        // entry it belongs to.
        const QString id = newUuid();
        // An empty product means chai. The item lines name chai whatever is passed, so for another
        // product only the movement says which goods left.
        StockMovementRequest out{.direction = StockDirection::stockOut, .productId = product.isEmpty() ? chai : product, .quantity = 3,
                                 .referenceType = StockReference::transaction, .referenceId = id};
        TransactionNotifier::NewEntry e{.amount = test::rs(150), .customerId = ali, .customId = id,
                                        .subType = TransactionSubType::creditEntry, .description = itemsText(), .date = when};
        // The movement is handed over with the entry, so one addTransaction call receives both the
        // money and the goods.
        e.alongside = productsProvider().bookingsOf({out});
        EXPECT_TRUE(test::run(transactionsProvider().addTransaction(e)));
        return id;
    }
    // Three at Rs 50 make the Rs 150 of the entry. The same text is built again after a restore to
    // check that the item lines came back unchanged.
    QString itemsText() const
    {
        return TransactionItem::itemsText({TransactionItem{.productId = chai, .name = "Chai", .quantity = 3, .rate = test::rs(50)}});
    }
    // A row that is gone and a row only marked pending_delete both count as deleted. The coalesce
    // is needed because a NULL status compared with <> gives NULL, and the row would drop out of
    // the count. The table name is joined in, as SQL cannot bind one.
    qint64 rows(const char* table, const QString& id)
    {
        return count(QByteArray("SELECT count(*) FROM ") + table + " WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id});
    }
    qint64 binItems() { return count("SELECT count(*) FROM recycle_bin_items WHERE entity_type = 'transaction'"); }
};

TEST_F(EntryGoodsDeleteTest, ADeleteGivesTheGoodsBackAndARestoreTakesThemAgainOnItsOwnDay)
{
    const Books start = books();
    // A fixed day and minute, so a restore that stamped the entry with the moment it ran would
    // fail the date check further down.
    const QDateTime sold(QDate(2026, 1, 5), QTime(10, 30));
    const QString id = giveChai(sold);
    const Books given = books();
    ASSERT_EQ(given.chai, start.chai - 3);
    ASSERT_EQ(rows("cash_entries", id), 1) << "the fixture's entry has a cash-book copy";

    ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(id)));
    EXPECT_EQ(books(), start) << "the goods, the cash book and Ali's balance are as before the entry";
    EXPECT_EQ(rows("cash_entries", id), 0);
    EXPECT_FALSE(cashEntryProvider().contains(id));
    // The goods return by a movement of their own, which runs inwards and names the deleted entry.
    // Exactly one is expected, since a second would raise the stock twice.
    EXPECT_EQ(count("SELECT count(*) FROM stock_movements WHERE reference_id = ? AND direction = 'stock_in'", {id}), 1);
    expectEveryRowQueued({"stock_movements"});
    // The bin's list may follow the file with a delay, so the test waits for the item and does not
    // read it at once.
    ASSERT_TRUE(test::waitUntil([] { return !recycleBinProvider().state().items.isEmpty(); }));
    const RecycleBinItem item = recycleBinProvider().state().items.first();
    // The bin's copy carries a list of what was given back, here the single line of 3 Chai.
    EXPECT_EQ(item.originalData.value(EntryGoods::kGivenBack).toArray().size(), 1);

    const RecycleBinRestore back = test::run(recycleBinProvider().restoreItem(item.id));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    EXPECT_EQ(books(), given) << "the goods left again, once, and the money is booked again";
    const QList<QVariantMap> restored = live("transactions");
    // The restored entry has a new id, so it is looked up by its amount of 150.
    const auto again = std::find_if(restored.cbegin(), restored.cend(), [&](const QVariantMap& r) { return r.value("amount").toDouble() == 150; });
    ASSERT_NE(again, restored.cend());
    const TransactionModel entry = *TransactionModel::fromRow(*again);
    EXPECT_NE(entry.id, id);
    EXPECT_EQ(entry.transactionDate.toLocalTime(), sold) << "it keeps its own date";
    EXPECT_EQ(entry.description, itemsText()) << "and its item lines";

    // Deleted again, the restored entry gives its goods back again.
    ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(entry.id)));
    EXPECT_EQ(books(), start);
}

// Goods of a product the product store has not loaded (another counter's, pulled into the file)
// are given back and taken again all the same: they are found in the file.
TEST_F(EntryGoodsDeleteTest, GoodsOfAProductOnlyTheFileHoldsGoBackAndLeaveAgain)
{
    const QString rice = newUuid();
    // Written straight into the file, past the product store, so the store's list in memory does
    // not learn of it.
    db().run("INSERT INTO products (id, business_id, name, stock_quantity) VALUES (?, ?, 'Rice 5kg', 10)", {rice, business});
    ASSERT_FALSE(productsProvider().productInMemory(rice)) << "the store's list does not hold it";
    // Reads the file on every call, since the store cannot answer for this product. The stock runs
    // 10, 7, 10 and 7 again through sale, delete and restore.
    const auto stock = [&] { return count("SELECT stock_quantity FROM products WHERE id = ?", {rice}); };
    const QString id = giveChai(QDateTime(QDate(2026, 1, 5), QTime(10, 30)), rice);
    ASSERT_EQ(stock(), 7);

    ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(id)));
    EXPECT_EQ(stock(), 10) << "the delete gave the goods back";
    ASSERT_TRUE(test::waitUntil([] { return !recycleBinProvider().state().items.isEmpty(); }));
    const RecycleBinRestore back = test::run(recycleBinProvider().restoreItem(recycleBinProvider().state().items.first().id));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    EXPECT_EQ(stock(), 7) << "the restore took them again";
}

TEST_F(EntryGoodsDeleteTest, ADeleteWhoseGoodsOrCopiesCannotBeStoredDeletesNothing)
{
    struct Case {
        const char* what;
        const char* breaking;
        const char* mending;
    };
    // Each trigger makes a different write of the delete fail, and whichever one fails, the others
    // must be undone with it. All three triggers share one name, so each has to be dropped before
    // the next can be created.
    const Case cases[] = {
        {"the goods back", "CREATE TRIGGER stuck BEFORE INSERT ON stock_movements BEGIN SELECT RAISE(ABORT, 'disk trouble'); END",
         "DROP TRIGGER stuck"},
        {"the cash-book copy", "CREATE TRIGGER stuck BEFORE DELETE ON cash_entries BEGIN SELECT RAISE(ABORT, 'disk trouble'); END",
         "DROP TRIGGER stuck"},
        {"the recycle-bin copy", "CREATE TRIGGER stuck BEFORE INSERT ON recycle_bin_items BEGIN SELECT RAISE(ABORT, 'disk trouble'); END",
         "DROP TRIGGER stuck"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = giveChai(QDateTime(QDate(2026, 1, 6), QTime(9, 0)));
        // Taken anew in each round, because the entries of earlier rounds are still there and have
        // moved the books.
        const Books before = books();
        const qint64 binned = binItems();
        // The trigger goes in only after giveChai, whose own stock movement would be stopped by
        // the first of them.
        db().run(c.breaking);
        EXPECT_FALSE(test::run(transactionsProvider().deleteTransaction(id)));
        db().run(c.mending);
        EXPECT_EQ(books(), before);
        // The entry and its cash-book copy must both remain, and the bin must have gained nothing:
        // a half-done delete would show in one of these counts.
        EXPECT_EQ(rows("transactions", id), 1);
        EXPECT_EQ(rows("cash_entries", id), 1);
        EXPECT_EQ(binItems(), binned);
        EXPECT_TRUE(transactionsProvider().storedEntry(id)) << "the entry is still there";
    }
}

} // namespace
} // namespace tv
