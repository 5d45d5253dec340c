// A cash-book entry with item lines on the shop's real books: its save, its delete and its restore
// each move the entry, the party's ledger entry of the same id, the goods and the recycle bin's
// copy in one local transaction, or nothing.
#include "features/ledger/state/entry_goods.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/shop_books.h"

#include "core/utils/clock.h"
#include "core/utils/text_values.h"

namespace tv {
namespace {

using test::Books;

// Sells 3 Chai to Ali on the cash page through the cash entry notifier, then deletes, restores or
// edits that entry, comparing books() snapshots taken before and after. The goods travel with the
// entry: productsProvider().bookingsOf turns movement requests into bookings, and the entry
// carries them in its alongside field. Cash entry, stock movement and ledger entry are tied by one
// id, so a test looks up the same id in several tables. Failures are forced with SQLite triggers
// or with a product id that nothing holds, and the sync queue and the notifier's own list are then
// checked along with the books.
class CashEntryGoodsTest : public test::ShopBooksTest {
protected:
    void SetUp() override
    {
        ShopBooksTest::SetUp();
        // The recycle bin's state loads on its own time, so the tests start only once it is there.
        // A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(test::waitUntil([] { return recycleBinProvider().state().loaded(); }));
    }

    // 3 Chai sold to Ali for cash on the cash page: the goods leave by a movement naming the entry.
    CashEntryNotifier::NewCashEntry chaiForAli(const QString& id, const QString& product = {})
    {
        // An empty product means the shop's Chai; the refusal test passes an id that no product
        // has. The reference id is the entry's own, which is why the id must be chosen before the
        // save.
        StockMovementRequest out{.direction = StockDirection::stockOut, .productId = product.isEmpty() ? chai : product, .quantity = 3,
                                 .referenceType = StockReference::transaction, .referenceId = id};
        CashEntryNotifier::NewCashEntry e{.category = QStringLiteral("Sales"), .direction = CashDirection::cashIn, .partyId = ali,
                                          .amount = test::rs(150), .partyType = CashEntryModel::kCustomer, .id = id};
        // Building the bookings moves no goods yet. They are stored with the entry, so a failing
        // movement also keeps the entry from being saved.
        e.alongside = productsProvider().bookingsOf({out});
        return e;
    }
    // Uses EXPECT because an ASSERT cannot stand in a function that returns a value. A failed sale
    // is therefore reported, but the id still comes back and the calling test goes on.
    QString sell()
    {
        const QString id = newUuid();
        EXPECT_TRUE(test::run(cashEntryProvider().addCashEntry(chaiForAli(id)))) << cashEntryProvider().errorMessage().value_or("").toStdString();
        return id;
    }
    // Counts a row that waits for its delete to be synced as gone. The coalesce is needed because
    // NULL <> 'pending_delete' is NULL in SQL, which would leave out a row without a status. The
    // table name is joined into the text since a placeholder can only stand for a value.
    qint64 rows(const char* table, const QString& id)
    {
        return count(QByteArray("SELECT count(*) FROM ") + table + " WHERE id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {id});
    }
    qint64 binItems() { return count("SELECT count(*) FROM recycle_bin_items"); }
};

TEST_F(CashEntryGoodsTest, ADeleteGivesEverythingBackOnceAndARestoreBringsItAllAgain)
{
    const Books start = books();
    const QString id = sell();
    const Books sold = books();
    // These are ASSERTs because the delete below proves nothing unless the sale really moved the
    // goods and the balance: 3 Chai fewer and Ali's balance 150 lower.
    ASSERT_EQ(sold.chai, start.chai - 3);
    ASSERT_EQ(sold.customer, start.customer - test::rs(150));
    ASSERT_EQ(rows("transactions", id), 1) << "Ali's ledger entry of the same id";

    ASSERT_TRUE(test::run(cashEntryProvider().deleteEntry(id)));
    EXPECT_EQ(books(), start) << "the goods, the till and Ali's balance are as before the entry";
    EXPECT_EQ(rows("cash_entries", id), 0);
    EXPECT_EQ(rows("transactions", id), 0);
    EXPECT_EQ(binItems(), 1) << "one copy in the bin, the cash entry's";
    expectEveryRowQueued({"stock_movements"});
    // The bin's table already has its row, but the notifier's list may fill later. Waiting also
    // guards first(), which must not be called on an empty list.
    ASSERT_TRUE(test::waitUntil([] { return !recycleBinProvider().state().items.isEmpty(); }));
    const RecycleBinItem item = recycleBinProvider().state().items.first();
    EXPECT_EQ(item.entityType, "cash_entry");
    // One item line was sold, so the bin's copy records one movement given back.
    EXPECT_EQ(item.originalData.value(EntryGoods::kGivenBack).toArray().size(), 1);

    // The restore is asked for by the bin item's id, not by the id of the deleted entry.
    const RecycleBinRestore back = test::run(recycleBinProvider().restoreItem(item.id));
    ASSERT_TRUE(back.restored) << back.reason.toStdString();
    EXPECT_EQ(books(), sold) << "the entry, Ali's ledger entry and the goods are back, once";
    const QList<QVariantMap> restored = live("cash_entries");
    ASSERT_EQ(restored.size(), 1);
    // The restored entry gets a new id, so it has to be read from the one live row. The ledger
    // entry is looked up under that new id too, which shows that the pair still belongs together.
    const QString again = restored.first().value("id").toString();
    EXPECT_NE(again, id);
    EXPECT_EQ(rows("transactions", again), 1);

    // Deleted again, the restored entry gives its goods back again.
    ASSERT_TRUE(test::run(cashEntryProvider().deleteEntry(again)));
    // Equal to the very first snapshot: the second delete finds the movement of the restored entry
    // and returns 3 Chai, no more and no less.
    EXPECT_EQ(books(), start);
}

// Each case makes one part of the write fail inside SQLite and expects the other parts to be
// undone with it. The first two cases break a save, the other three break a delete.
TEST_F(CashEntryGoodsTest, ASaveOrDeleteWhosePartsCannotBeStoredStoresNothing)
{
    struct Case {
        const char* what;
        const char* breaking;
        bool atSave;
    };
    // RAISE(ABORT) in a BEFORE trigger makes the matching statement fail with the given text, so
    // the error arises in the middle of the notifier's work and not in its checks beforehand.
    const Case cases[] = {
        {"the goods of the save", "CREATE TRIGGER stuck BEFORE INSERT ON stock_movements BEGIN SELECT RAISE(ABORT, 'stock book trouble'); END", true},
        {"the ledger entry of the save", "CREATE TRIGGER stuck BEFORE INSERT ON transactions BEGIN SELECT RAISE(ABORT, 'ledger trouble'); END", true},
        {"the goods back", "CREATE TRIGGER stuck BEFORE INSERT ON stock_movements BEGIN SELECT RAISE(ABORT, 'stock book trouble'); END", false},
        {"the ledger entry's delete", "CREATE TRIGGER stuck BEFORE DELETE ON transactions BEGIN SELECT RAISE(ABORT, 'ledger trouble'); END", false},
        {"the recycle-bin copy", "CREATE TRIGGER stuck BEFORE INSERT ON recycle_bin_items BEGIN SELECT RAISE(ABORT, 'bin trouble'); END", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A delete case needs an entry to delete, and it must be sold before the trigger exists,
        // or the sale itself would fail. Entries sold by earlier cases stay in the books, so the
        // snapshot and the counts are taken afresh for each case.
        const QString id = c.atSave ? newUuid() : sell();
        const Books before = books();
        const qint64 binned = binItems();
        const qint64 queued = count("SELECT count(*) FROM _sync_queue");
        db().run(c.breaking);
        if (c.atSave) {
            EXPECT_FALSE(test::run(cashEntryProvider().addCashEntry(chaiForAli(id))));
            EXPECT_TRUE(cashEntryProvider().errorMessage().has_value()) << "the save says why";
        } else {
            EXPECT_FALSE(test::run(cashEntryProvider().deleteEntry(id)));
        }
        // Dropped before the next case, which creates a trigger of the same name and may have to
        // sell first.
        db().run("DROP TRIGGER stuck");
        EXPECT_EQ(books(), before);
        // A refused save leaves no row under the new id, while a refused delete leaves both the
        // cash entry and its ledger entry in place.
        EXPECT_EQ(rows("cash_entries", id), c.atSave ? 0 : 1);
        EXPECT_EQ(rows("transactions", id), c.atSave ? 0 : 1);
        EXPECT_EQ(binItems(), binned);
        EXPECT_EQ(count("SELECT count(*) FROM _sync_queue"), queued) << "nothing queued for the backend either";
        // The notifier's list in memory must agree with the database: no entry after a failed
        // save, the entry still there after a failed delete.
        EXPECT_EQ(cashEntryProvider().contains(id), !c.atSave);
    }
}

// An item line whose product is gone (deleted on another counter, say) cannot move its goods: the
// save or edit stores nothing and says why, instead of keeping the money without the goods.
TEST_F(CashEntryGoodsTest, ALineOfAProductNoLongerHeldRefusesTheSaveWithItsReason)
{
    // A fresh id that no product has plays the part of the deleted product. The entry sold next is
    // the one the edit below tries to change.
    const QString gone = newUuid();
    const QString edited = sell();
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "a new entry" : "an edit");
        const Books before = books();
        const qint64 queued = count("SELECT count(*) FROM _sync_queue");
        const QString id = add ? newUuid() : edited;
        if (add) {
            EXPECT_FALSE(test::run(cashEntryProvider().addCashEntry(chaiForAli(id, gone))));
        } else {
            // The edit books one more piece out for the missing product, so it needs a product it
            // cannot find, just as the new entry does.
            StockMovementRequest out{.direction = StockDirection::stockOut, .productId = gone, .quantity = 1,
                                     .referenceType = StockReference::transaction, .referenceId = id};
            CashEntryNotifier::CashEdit e{.id = id, .amount = test::rs(200), .entryDate = Clock::instance().now()};
            e.alongside = productsProvider().bookingsOf({out});
            EXPECT_FALSE(test::run(cashEntryProvider().updateCashEntry(e)));
        }
        // The reason shown is the product notifier's own text, passed on through the cash entry
        // notifier.
        EXPECT_EQ(cashEntryProvider().errorMessage(), ProductNotifier::kProductGone);
        EXPECT_EQ(books(), before);
        EXPECT_EQ(rows("cash_entries", id), add ? 0 : 1);
        EXPECT_EQ(count("SELECT count(*) FROM _sync_queue"), queued) << "nothing queued for the backend either";
    }
    // Checks the stored amount itself: the edit asked for 200, and the sale's 150 must still be
    // there.
    EXPECT_EQ(count("SELECT count(*) FROM cash_entries WHERE id = ? AND amount = 150", {edited}), 1) << "the edit left the entry as it was";

    // An edit that took the gone product's line out only gives it back: it is saved, without those goods.
    StockMovementRequest back{.direction = StockDirection::stockIn, .productId = gone, .quantity = 1,
                              .referenceType = StockReference::transaction, .referenceId = edited};
    CashEntryNotifier::CashEdit e{.id = edited, .amount = test::rs(200), .entryDate = Clock::instance().now()};
    // Missing products still count as a failure here, but the gone product is named in the last
    // argument as one that may be missing. Its return is then passed over and the edit can be
    // saved.
    e.alongside = productsProvider().bookingsOf({back}, ProductNotifier::MissingProduct::fail, {gone});
    EXPECT_TRUE(test::run(cashEntryProvider().updateCashEntry(e)));
    EXPECT_EQ(count("SELECT count(*) FROM cash_entries WHERE id = ? AND amount = 200", {edited}), 1);
}

} // namespace
} // namespace tv
