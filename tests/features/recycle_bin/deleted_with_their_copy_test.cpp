// Every delete that keeps a recycle-bin copy stores the copy in its own transaction: a copy the
// local file will not take refuses the delete, and a stored delete has its copy at once, both
// queued for the backend.
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/business_service.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/products/state/product_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/test_app.h"

#include <QtCore/QJsonDocument>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tv {
namespace {

// Besides being made the active business, this id goes into the expense row that is inserted by
// hand, so that row belongs to the business the stores are reading.
const QString kBusiness = QStringLiteral("5b0f2c1e-0000-4000-8000-0000000000b1");

// The cases run one after another on the same local file, so rows and bin copies left by an
// earlier case are still there for the later ones. The helpers therefore read the file afresh on
// every call and keep nothing between calls.
class DeletedWithTheirCopyTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The assertions count rows in _sync_queue, so the connection goes down before any record
        // is written.
        test::fakeConnectivity().set(false);
        test::run(BusinessService::instance().setActiveBusinessId(kBusiness));
    }
    static SqliteConnection& db() { return OfflineDatabase::instance().connection(); }
    // Table names come from sqlite_master, so a table added to the schema later is covered without
    // touching this test. SQLite's own tables are left out, and the fixed order lets two snapshots
    // be compared line by line.
    static QStringList tables()
    {
        QStringList names;
        for (const QVariantMap& r : db().query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"))
            names << r.value("name").toString();
        return names;
    }
    // Every row of the local file, a line each.
    static std::vector<std::string> everything()
    {
        // The snapshot takes in _sync_queue and recycle_bin_items too, so a refused delete that
        // left only a queued change behind would still show up as a difference. Sorting by the
        // first column and the sorted keys of QJsonObject give an unchanged row the same text each
        // time.
        std::vector<std::string> all;
        for (const QString& t : tables())
            for (const QVariantMap& row : db().query(("SELECT * FROM " + t + " ORDER BY 1").toUtf8()))
                all.push_back((t + ": " + QJsonDocument(QJsonObject::fromVariantMap(row)).toJson(QJsonDocument::Compact)).toStdString());
        return all;
    }
    // As after a push: every row is the backend's too, so its delete must be sent.
    static void pushedAlready()
    {
        // Tables without a _sync_status column are skipped, because the UPDATE would fail on them.
        // Names are joined into the SQL since a table name cannot be a bound parameter.
        for (const QString& t : tables())
            if (db().scalar(("SELECT count(*) FROM pragma_table_info('" + t + "') WHERE name = '_sync_status'").toUtf8()).toInt() > 0)
                db().run(("UPDATE " + t + " SET _sync_status = 'synced'").toUtf8());
        // The writes that made the record are dropped from the queue, so what is counted later
        // comes from the delete alone.
        db().run("DELETE FROM _sync_queue");
    }
    static int queued(const QString& table, const QString& record, const char* operation)
    {
        return db().scalar("SELECT count(*) FROM _sync_queue WHERE table_name = ? AND record_id = ? AND operation = ?", {table, record, operation}).toInt();
    }
    // This counts the copies in the file, whereas binListed counts those the recycle bin's store
    // has published; the two can differ until the store catches up.
    static int binRows(const QString& type)
    {
        return db().scalar("SELECT count(*) FROM recycle_bin_items WHERE entity_type = ?", {type}).toInt();
    }
    static qsizetype binListed(const QString& type)
    {
        const QList<RecycleBinItem> items = recycleBinProvider().state().items;
        return std::count_if(items.cbegin(), items.cend(), [&](const RecycleBinItem& i) { return i.entityType == type; });
    }
    // A customer who is not listed gives -1 rupee, which cannot be mistaken for the -250 the
    // opening balance case looks for.
    static Money customerBalance(const QString& id)
    {
        for (const CustomerModel& c : customersProvider().state().listOrEmpty())
            if (c.id == id)
                return c.cachedBalance;
        return Money::fromRupees(-1);
    }
};

// What one kind of record needs to be deleted with its copy.
struct Made {
    // This can differ from the record below: an opening balance is deleted as "opening_" plus the
    // customer's id, while the queued change carries the customer's id alone.
    QString id;     // what the delete is given
    QString table;  // the record whose queued change is the delete
    QString record;
    const char* operation;
    // It is called before the delete, after the refused one and after the stored one, so it has to
    // ask the store each time. It outlives the make function, so any id it needs is captured by
    // value.
    std::function<bool()> shown; // the store still shows the record
};

TEST_F(DeletedWithTheirCopyTest, ADeleteAndItsCopyAreStoredTogetherOrNotAtAll)
{
    struct Case {
        const char* what;
        const char* entityType;
        std::function<Made()> make;
        std::function<bool(const QString& id)> remove;
    };
    const Case cases[] = {
        {"a cash-book entry", "cash_entry",
         [] {
             EXPECT_TRUE(test::run(cashEntryProvider().addCashEntry(
                 {.category = QStringLiteral("Sales"), .direction = CashDirection::cashIn, .amount = Money::fromRupees(20), .id = QStringLiteral("till")})));
             return Made{"till", "cash_entries", "till", "delete", [] { return cashEntryProvider().contains("till"); }};
         },
         [](const QString& id) { return test::run(cashEntryProvider().deleteEntry(id)); }},
        {"an expense", "expense",
         [] {
             const QJsonObject row{{"id", "rent"},         {"business_id", kBusiness},        {"expense_account_id", "acc-1"},
                                   {"party_id", QJsonValue()}, {"amount", 99.99},             {"description", "Shop rent"},
                                   {"category", "Rent"},   {"attachment_url", QJsonValue()}, {"expense_date", "2026-01-09T10:00:00.000"},
                                   {"created_at", "2026-01-09T10:00:00.000"}};
             // The row goes in through the repository and not through the expense store, so the
             // store must load its entries before it can find "rent".
             EXPECT_TRUE(test::run(OfflineRepository::instance().insertLocal(ExpenseEntryNotifier::kTable, "rent", row.toVariantMap())));
             test::run(expenseEntriesProvider().loadEntries());
             const auto listed = [] { return expenseEntriesProvider().record("rent").has_value(); };
             EXPECT_TRUE(listed());
             return Made{"rent", ExpenseEntryNotifier::kTable, "rent", "delete", listed};
         },
         [](const QString& id) { return test::run(expenseEntriesProvider().deleteEntry(id)); }},
        {"a ledger entry", "transaction",
         [] {
             EXPECT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(40), .customId = QStringLiteral("udhaar"),
                                                                          .subType = TransactionSubType::creditEntry,
                                                                          .paymentMethod = LedgerPaymentMethod::bank})));
             // Both conditions are needed: an entry whose delete is pending counts as gone even if
             // the store can still find it.
             return Made{"udhaar", TransactionNotifier::kTable, "udhaar", "delete",
                         [] { return transactionsProvider().storedEntry("udhaar") && !transactionsProvider().isPendingDelete("udhaar"); }};
         },
         [](const QString& id) { return test::run(transactionsProvider().deleteTransaction(id)); }},
        {"a party's made-up opening balance", "transaction",
         [] {
             EXPECT_TRUE(test::run(customersProvider().addCustomer({.name = "Bilal", .phone = "", .openingBalance = Money::fromRupees(-250)})));
             const QString bilal = *customersProvider().state().listOrEmpty().first().id;
             // The opening balance is held on the customer, so deleting it is queued as an update
             // of the customers row and not as a delete.
             return Made{"opening_" + bilal, "customers", bilal, "update", [bilal] {
                             return customerBalance(bilal) == Money::fromRupees(-250) && !transactionsProvider().isPendingDelete("opening_" + bilal);
                         }};
         },
         [](const QString& id) { return test::run(transactionsProvider().deleteTransaction(id)); }},
        {"a product", "product",
         [] {
             ProductModel p = ProductNotifier::draft();
             p.name = "Desi Ghee";
             p.stockQuantity = 4;
             p.sellingPrice = Money::fromRupees(999);
             EXPECT_TRUE(test::run(productsProvider().addProduct(p)));
             // The new id is read back from the published list; first() is enough because no other
             // case adds a product.
             const QString id = productsProvider().state().list().first().id;
             return Made{id, "products", id, "delete", [id] { return productsProvider().productById(id).has_value(); }};
         },
         [](const QString& id) { return test::run(productsProvider().deleteProduct(id)); }},
        {"a supplier", "supplier",
         [] {
             EXPECT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Green Mart", .phone = "0321 7654321"})));
             const QString id = *suppliersProvider().state().listOrEmpty().first().id;
             return Made{id, "suppliers", id, "delete", [id] { return suppliersProvider().record(id).has_value(); }};
         },
         [](const QString& id) { return test::run(suppliersProvider().deleteSupplier(id)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Made made = c.make();
        ASSERT_TRUE(made.shown()) << "the record to delete is there";
        // This rewrites sync columns and empties the queue, so it must come before the snapshot,
        // or its own changes would be taken for traces of the refused delete.
        pushedAlready();
        // Two cases share the type "transaction" and the ledger entry's copy stays in the bin, so
        // the opening balance case starts from 1 and expects 2. A fixed count of 1 would fail
        // there.
        const int binBefore = binRows(c.entityType);

        // The copy cannot be stored: the record stays, in the file and on the screen.
        db().exec("CREATE TRIGGER no_bin BEFORE INSERT ON recycle_bin_items BEGIN SELECT RAISE(ABORT, 'no room'); END");
        // RAISE(ABORT) undoes only the failing insert and leaves an open transaction as it was, so
        // the file matches this snapshot only if the delete also rolls back its other writes.
        const auto before = everything();
        EXPECT_FALSE(c.remove(made.id)) << "a delete without its copy was reported done";
        db().exec("DROP TRIGGER no_bin");
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(made.shown()) << "the record left the screen without its copy";

        // Stored: the copy is there the moment the delete returns, and both are queued.
        ASSERT_TRUE(c.remove(made.id));
        EXPECT_EQ(binRows(c.entityType), binBefore + 1);
        // The newest copy is the one just made; rowid settles the order when two copies have the
        // same deleted_at.
        EXPECT_EQ(queued("recycle_bin_items", db().scalar("SELECT id FROM recycle_bin_items ORDER BY deleted_at DESC, rowid DESC LIMIT 1").toString(), "insert"), 1);
        EXPECT_EQ(queued(made.table, made.record, made.operation), 1);
        EXPECT_FALSE(made.shown());
        // Only the published list is waited for. The file, the queue and the record's own store
        // are checked above without waiting, since they must be right as soon as the delete
        // returns.
        EXPECT_TRUE(test::waitUntil([&] { return binListed(c.entityType) == binBefore + 1; })) << "the bin lists the copy";
    }
}

} // namespace
} // namespace tv
