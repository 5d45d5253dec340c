// Putting deleted records back: each kind goes through its own feature's add, so the record is in
// its list, stored and queued for the other counters, with its balances and stock as before; a
// refusal keeps the item in the bin and says why.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "core/services/device_session_service.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/expenses/models/expense_account_model.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/ledger_listed.h"
#include "support/money_printer.h"
#include "support/book_balances.h"
#include "support/test_app.h"
#include "support/products_listed.h"

#include <functional>

namespace tv {
namespace {

// Deletes real records through their features and restores them from the bin, then checks the
// feature's list, its tables and the sync queue. One table-driven test covers the kinds that come
// back, and a second covers refusals, where the item has to stay and the reason has to reach the
// caller. The cases of the first share one app and one customer and run in order, so a later
// balance builds on what an earlier case restored. The lists load asynchronously, so the fixture
// waits for them first, and newestItem waits again for a delete to reach the bin.
class RecycleBinRestoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        // The lists the cases go through must be loaded before a record is added, since the tests
        // pick new records by their place in the list. Expense entries are not waited for here,
        // because their case loads them itself.
        ASSERT_TRUE(test::waitUntil([] {
            return test::ledgerListed() && test::cashListed()
                && !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading()
                && test::productsListed() && recycleBinProvider().state().loaded();
        }));
    }
    void TearDown() override
    {
        test::fakeConnectivity().set(true);
        AppTest::TearDown();
    }
    // This helper and the others are static so that the lambdas in the case table can call them
    // without capturing the test object.
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static QString addCustomer(const QString& name)
    {
        EXPECT_TRUE(test::run(customersProvider().addCustomer({.name = name, .phone = "0300 1234567"})));
        // Takes the first listed customer as the one just added. The id is optional, and it is set
        // once the record has been stored.
        return *customersProvider().state().listOrEmpty().first().id;
    }
    static Money balance(PartyKind kind, const QString& id) { return test::bookBalance(kind, id); }
    // Level 4 goes with the owner role, and other levels with viewer. The tests use 1 to take away
    // the right to add and 4 to give it back.
    static void setLevel(int level)
    {
        DeviceSessionService::instance().setSession({{"role", level == 4 ? "owner" : "viewer"}, {"permission_level", level}});
    }
    // The newest item of the bin, once the delete has put it there.
    static RecycleBinItem newestItem(int count)
    {
        // The features do not wait for the bin when they delete, so the item can arrive after the
        // delete has returned. If it never does, value(0) below gives an empty item, where first()
        // would not be allowed on an empty list.
        EXPECT_TRUE(test::waitUntil([count] { return recycleBinProvider().state().items.size() == count; }));
        return recycleBinProvider().state().items.value(0);
    }
    // Counts the inserts waiting for a table. Comparing the count before and after a restore shows
    // that the record was queued, even when its id has changed.
    static int queuedInserts(const QString& table)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM _sync_queue WHERE table_name = '%1' AND operation = 'insert'").arg(table)).toInt();
    }
};

TEST_F(RecycleBinRestoreTest, EveryKindComesBackThroughItsOwnFeature)
{
    // Made once and never deleted: the ledger and cash-book cases both work on this customer's
    // balance.
    const QString ali = addCustomer("Ali");
    struct Case {
        const char* kind;
        const char* table;
        // Makes the record and deletes it; answers what the check needs to find it again.
        std::function<QString()> makeAndDelete;
        // What must hold once it is back.
        std::function<void(const QString& made)> back;
    };
    // The order of the cases matters. The ledger case leaves Ali at 300, and the cash-book case
    // then expects 300 - 120. A gtest ASSERT needs a function that returns nothing, so the check
    // lambdas can use it, while the ones that return an id use EXPECT.
    const Case cases[] = {
        {"supplier", "suppliers",
         [] {
             EXPECT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Green Mart", .phone = "0321 7654321", .address = QStringLiteral("Saddar")})));
             const QString id = *suppliersProvider().state().listOrEmpty().first().id;
             // What the shop owes it, in the ledger and paid from the cash book.
             EXPECT_TRUE(test::run(transactionsProvider().addTransaction(
                 {.amount = Money::fromRupees(700), .supplierId = id, .subType = TransactionSubType::creditEntry, .paymentMethod = LedgerPaymentMethod::bank})));
             // The ledger entry makes the shop owe 700 and this payment takes off 200, which gives
             // the 500 expected before the delete and again after the restore.
             EXPECT_TRUE(test::run(cashEntryProvider().addCashEntry({.direction = CashDirection::cashOut, .partyId = id, .amount = Money::fromRupees(200),
                                                                     .partyType = QStringLiteral("supplier")})));
             EXPECT_EQ(balance(PartyKind::supplier, id), Money::fromRupees(500));
             EXPECT_TRUE(test::run(suppliersProvider().deleteSupplier(id)));
             return id;
         },
         [](const QString& old) {
             const auto list = suppliersProvider().state().listOrEmpty();
             ASSERT_EQ(list.size(), 1);
             EXPECT_EQ(list[0].name, "Green Mart");
             EXPECT_EQ(list[0].phoneNumber, "0321 7654321");
             EXPECT_EQ(list[0].address, "Saddar");
             const QString id = *list[0].id;
             // A supplier comes back as a new record with a new id, so whatever pointed to the old
             // one has to be moved over. The checks below look at the balance, the ledger rows and
             // the cash-book note.
             EXPECT_NE(id, old);
             EXPECT_EQ(balance(PartyKind::supplier, id), Money::fromRupees(500)) << "its entries followed it";
             EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM transactions WHERE supplier_id = '%1'").arg(old)), "0");
             // The note carries the party's id inside its text as well as in the party_id column.
             // If only the column were changed, the tag would still name the old supplier.
             const QString note = scalar(QStringLiteral("SELECT description FROM cash_entries WHERE party_id = '%1'").arg(id));
             EXPECT_TRUE(note.contains("[Party:supplier:" + id + ":")) << note.toStdString();
         }},
        {"ledger entry", "transactions",
         [ali] {
             // Zero at this point, so the entry takes the balance to 300 and the delete takes it
             // back to 0. The restore must then bring exactly 300.
             const Money before = balance(PartyKind::customer, ali);
             EXPECT_TRUE(test::run(transactionsProvider().addTransaction(
                 {.amount = Money::fromRupees(300), .customerId = ali, .notes = QStringLiteral("Rice"), .subType = TransactionSubType::creditEntry,
                  .paymentMethod = LedgerPaymentMethod::bank})));
             EXPECT_EQ(balance(PartyKind::customer, ali), before + Money::fromRupees(300));
             const QString id = transactionsProvider().state().entries.first().id;
             EXPECT_TRUE(test::run(transactionsProvider().deleteTransaction(id)));
             EXPECT_EQ(balance(PartyKind::customer, ali), before);
             return id;
         },
         [ali](const QString&) {
             EXPECT_EQ(balance(PartyKind::customer, ali), Money::fromRupees(300)) << "the balance is as before the delete";
             const TransactionModel back = transactionsProvider().state().entries.first();
             EXPECT_EQ(back.notes, "Rice");
             EXPECT_EQ(back.paymentMethod, LedgerPaymentMethod::bank);
         }},
        {"cash-book entry of a party", "cash_entries",
         [ali] {
             const Money before = balance(PartyKind::customer, ali);
             EXPECT_TRUE(test::run(cashEntryProvider().addCashEntry(
                 {.description = QStringLiteral("advance"), .direction = CashDirection::cashIn, .partyId = ali, .amount = Money::fromRupees(120),
                  .partyType = QStringLiteral("customer")})));
             const QString id = cashEntryProvider().state().entries.first().id;
             // Cash received lowers what the customer owes: 300 becomes 180, and the delete puts
             // it back to 300 before the restore is tried.
             EXPECT_EQ(balance(PartyKind::customer, ali), before - Money::fromRupees(120));
             EXPECT_TRUE(test::run(cashEntryProvider().deleteEntry(id)));
             EXPECT_EQ(balance(PartyKind::customer, ali), before);
             return id;
         },
         [ali](const QString&) {
             const CashEntryModel back = cashEntryProvider().state().entries.first();
             EXPECT_EQ(back.amount, Money::fromRupees(120));
             EXPECT_EQ(back.partyId, ali);
             // Finding the amount and party again would not be enough. The balance moves only if
             // the link to the ledger was made anew.
             EXPECT_EQ(balance(PartyKind::customer, ali), Money::fromRupees(300 - 120)) << "linked to the party's ledger again";
         }},
        {"product", "products",
         [] {
             ProductModel p = ProductNotifier::draft();
             p.name = "Soap";
             p.stockQuantity = 12;
             p.sellingPrice = Money::fromRupees(90);
             // Set to differ from what a draft starts with, so a restore that filled in a new
             // product's defaults would be noticed.
             p.saleUnit = "Box";
             EXPECT_TRUE(test::run(productsProvider().addProduct(p)));
             const QString id = productsProvider().state().listOrEmpty().first().id;
             EXPECT_TRUE(test::run(productsProvider().deleteProduct(id)));
             return id;
         },
         [](const QString&) {
             const auto list = productsProvider().state().listOrEmpty();
             ASSERT_EQ(list.size(), 1);
             EXPECT_EQ(list[0].name, "Soap");
             EXPECT_EQ(list[0].stockQuantity, 12) << "its stock as before";
             EXPECT_EQ(list[0].sellingPrice, Money::fromRupees(90));
             EXPECT_EQ(list[0].saleUnit, "Box") << "its own unit, not a new product's";
             // Exactly one movement must stand against the restored product, so the stock of 12 is
             // backed by one row and is not booked twice.
             EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM stock_movements WHERE product_id = '%1'").arg(list[0].id)), "1");
         }},
        {"expense entry", "expense_entries",
         [] {
             ExpenseEntryModel e;
             e.id = "e1";
             e.businessId = test::run(BusinessService::instance().getActiveBusinessId());
             e.expenseAccountId = "acc1";
             e.amount = Money::fromRupees(450);
             e.category = "Rent";
             e.description = "Shop rent";
             e.partyId = "cust-1";
             e.attachmentUrl = "https://files/rent.jpg";
             e.expenseDate = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
             e.createdAt = e.expenseDate;
             // Its account stays: an entry does not come back into a deleted one.
             const ExpenseAccountModel account{.id = "acc1", .businessId = e.businessId, .name = "Shop", .createdAt = e.expenseDate};
             EXPECT_TRUE(test::run(OfflineRepository::instance().insertLocal(QStringLiteral("expense_accounts"), account.id, account.toJson().toVariantMap())));
             // The entry is written straight to the table with a known id, so the notifier has not
             // seen it. loadEntries has to run before the entry can be deleted through the
             // feature.
             EXPECT_TRUE(test::run(OfflineRepository::instance().insertLocal(ExpenseEntryNotifier::kTable, e.id, e.toJson().toVariantMap())));
             test::run(expenseEntriesProvider().loadEntries());
             EXPECT_EQ(expenseEntriesProvider().state().listOrEmpty().size(), 1);
             EXPECT_TRUE(test::run(expenseEntriesProvider().deleteEntry("e1")));
             return QStringLiteral("e1");
         },
         [](const QString& old) {
             const auto list = expenseEntriesProvider().state().listOrEmpty();
             ASSERT_EQ(list.size(), 1);
             // Unlike the supplier, an expense entry keeps its id.
             EXPECT_EQ(list[0].id, old) << "the same entry";
             EXPECT_EQ(list[0].amount, Money::fromRupees(450));
             EXPECT_EQ(list[0].expenseAccountId, "acc1");
             EXPECT_EQ(list[0].description, "Shop rent");
             EXPECT_EQ(list[0].partyId, "cust-1") << "with its party";
             EXPECT_EQ(list[0].attachmentUrl, "https://files/rent.jpg") << "and its bill";
         }},
    };
    // Goes up to 1 for the delete and back to 0 after the restore in each round, so an item left
    // behind by one case would upset the wait of the next.
    int items = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString made = c.makeAndDelete();
        const RecycleBinItem item = newestItem(++items);
        // Taken after the record was made and deleted, so inserts queued by the setup do not count
        // as the restore's.
        const int queuedBefore = queuedInserts(c.table);
        const RecycleBinRestore outcome = test::run(recycleBinProvider().restoreItem(item.id));
        EXPECT_TRUE(outcome.restored) << outcome.reason.toStdString();
        c.back(made);
        EXPECT_GT(queuedInserts(c.table), queuedBefore) << "queued for the other counters";
        EXPECT_EQ(recycleBinProvider().state().items.size(), --items) << "the item left the bin";
    }
}

TEST_F(RecycleBinRestoreTest, ARefusedRestoreSaysWhyAndKeepsTheItem)
{
    EXPECT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Green Mart", .phone = "0321 7654321"})));
    // Deleted while the right to add is still there. The level drops only afterwards, so the
    // refusal can come only from the restore.
    EXPECT_TRUE(test::run(suppliersProvider().deleteSupplier(*suppliersProvider().state().listOrEmpty().first().id)));
    const RecycleBinItem item = newestItem(1);

    setLevel(1);
    RecycleBinRestore outcome = test::run(recycleBinProvider().restoreItem(item.id));
    EXPECT_FALSE(outcome.restored);
    EXPECT_EQ(outcome.reason, SupplierNotifier::kAddRefused);
    EXPECT_EQ(recycleBinProvider().state().items.size(), 1);
    EXPECT_TRUE(suppliersProvider().state().listOrEmpty().isEmpty());
    // Given back before the next steps, or they would be refused for the missing right and not for
    // the reason they test.
    setLevel(4);

    // A record the bin cannot read back (a number where the name goes) stays too.
    RecycleBinNotifier::NewItem broken{"supplier", "party", "Supplier: ?", "", QJsonObject{{"name", 7}}};
    // The bin accepts the record without checking it against the feature, so the fault shows only
    // on restore. A new item goes to the front, which is why first() finds it here and in the
    // steps below.
    test::run(recycleBinProvider().addItem(broken));
    outcome = test::run(recycleBinProvider().restoreItem(recycleBinProvider().state().items.first().id));
    EXPECT_FALSE(outcome.restored);
    EXPECT_EQ(outcome.reason, RecycleBinNotifier::kNotRestored);
    EXPECT_EQ(recycleBinProvider().state().items.size(), 2);

    // A ledger entry without an amount is refused by the ledger's rule.
    test::run(recycleBinProvider().addItem({"transaction", "party", "Party Entry: ", "Rs 0", QJsonObject{{"notes", "x"}}}));
    outcome = test::run(recycleBinProvider().restoreItem(recycleBinProvider().state().items.first().id));
    EXPECT_FALSE(outcome.restored);
    EXPECT_EQ(outcome.reason, "An entry without an amount cannot be put back.");

    // Restored with the right: the supplier is back under the name of its item when its record has none.
    test::run(recycleBinProvider().addItem({"supplier", "party", "Supplier: Madina Store", "Supplier Account", QJsonObject{}}));
    outcome = test::run(recycleBinProvider().restoreItem(recycleBinProvider().state().items.first().id));
    EXPECT_TRUE(outcome.restored) << outcome.reason.toStdString();
    // Fatal, because first() on an empty list is undefined. Green Mart is still in the bin, so the
    // restored supplier is the one listed.
    ASSERT_FALSE(suppliersProvider().state().listOrEmpty().isEmpty());
    EXPECT_EQ(suppliersProvider().state().listOrEmpty().first().name, "Madina Store");
}

} // namespace
} // namespace tv
