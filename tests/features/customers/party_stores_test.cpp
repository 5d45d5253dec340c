// The customer and supplier stores on a real local database: records read strictly, an opening
// balance becomes one ledger entry and never a cash-book entry, refusals and failures answer
// plainly, and edits, deletes and the books' balances follow the lists.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/preferences.h"
#include "core/services/device_session_service.h"
#include "core/utils/notice_log.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/ledger_listed.h"
#include "support/book_balances.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Drives the app's own stores and reads the outcome back twice, from the published state and with
// plain SQL, so a list that disagrees with its table is noticed.
class PartyStoresTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Offline before anything is written, so the tests rest on the local tables and new rows
        // stay waiting to be sent.
        test::fakeConnectivity().set(false);
        // The first loads must be over before a test adds something; a load that finished later
        // could replace the list the test is reading.
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading()
                                                && test::ledgerListed(); }));
    }
    // Gives the first value of the query as text. A query without a row reads as an empty string,
    // which the settled customer's case depends on.
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    static QString entryOf(const QString& column, const QString& id)
    {
        // Joining with || lets one comparison cover three columns. In SQL a NULL in any of them
        // makes the whole text NULL, so a stored entry without notes would not match either. The
        // amount is a real number and reads as 250.0.
        return scalar(QStringLiteral("SELECT sub_type || '|' || amount || '|' || notes FROM transactions WHERE %1 = '%2'").arg(column, id));
    }
    ProviderScope& scope() { return context().scope(); }
};

TEST_F(PartyStoresTest, OpeningBalancesAreLedgerEntriesOnly)
{
    struct Row {
        const char* what;
        PartyKind kind;
        qint64 opening;
        const char* entry; // sub_type|amount|notes of the stored entry, empty for none
    };
    // A supplier's opening balance is stored with the sub type its ledger shows before it has
    // entries, so the two never disagree.
    const Row rows[] = {
        {"customer owes", PartyKind::customer, 250, "credit_entry|250.0|Opening Balance"},
        {"shop owes customer", PartyKind::customer, -250, "debit_entry|250.0|Opening Balance"},
        {"customer settled", PartyKind::customer, 0, ""},
        {"shop owes supplier", PartyKind::supplier, 300, "credit_entry|300.0|Opening Balance"},
        {"supplier owes", PartyKind::supplier, -300, "debit_entry|300.0|Opening Balance"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString name = QStringLiteral("Party %1").arg(++n);
        const Money opening = Money::fromRupees(row.opening);
        QString id, column;
        if (row.kind == PartyKind::customer) {
            // The name is given with blanks around it to show that it is trimmed. The phone ends
            // in the running number, 01, 02 and so on, because parties with the same mobile share
            // a ledger and would mix their balances.
            ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = " " + name + " ", .phone = QStringLiteral("0300 11122%1").arg(n, 2, 10, QChar(u'0')), .openingBalance = opening})));
            // New records go to the front of the list, so the first one is the party just added.
            id = *customersProvider().state().listOrEmpty().first().id;
            column = "customer_id";
            // The customer's own row keeps the signed balance, unlike the ledger entry, which
            // holds the plain amount.
            EXPECT_EQ(scalar("SELECT cached_balance FROM customers WHERE id = '" + id + "'").toDouble(), opening.toDouble());
        } else {
            ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = name, .phone = "", .openingBalance = opening})));
            id = *suppliersProvider().state().listOrEmpty().first().id;
            column = "supplier_id";
        }
        EXPECT_EQ(entryOf(column, id), row.entry);
        // Counts the whole table and not one party's rows, so an entry left by an earlier case
        // would show here as well.
        EXPECT_EQ(scalar("SELECT count(*) FROM cash_entries"), "0") << "no money moved";
        const auto rows = test::bookFeed(row.kind, id).rows;
        // A settled party has no row to look at, and rows[0] would read past the end. Its zero
        // balance is still checked after this block.
        if (row.opening != 0) {
            ASSERT_EQ(rows.size(), 1);
            EXPECT_EQ(rows[0].runningBalance, opening) << "the entry reproduces the opening balance";
            EXPECT_EQ(toStoredText(rows[0].transaction.subType), QString(row.entry).section('|', 0, 0));
        }
        EXPECT_EQ(test::bookBalance(row.kind, id), opening);
    }
    EXPECT_EQ(customersProvider().state().listOrEmpty().last().name, "Party 1") << "stored trimmed, newest first";

    // A cash entry that did move money still reaches the cash book.
    const QString ali = *customersProvider().state().listOrEmpty().first().id;
    // The customer taken is the settled one, the last customer added. Its payment of 40 is the
    // first to move money, so the cash book holds exactly one row when it is read next.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(40), .customerId = ali,
                                                                 .subType = TransactionSubType::paymentReceived})));
    EXPECT_EQ(scalar("SELECT direction || '|' || amount FROM cash_entries"), "cash_in|40.0");
}

TEST_F(PartyStoresTest, RefusalsAndFailuresAnswerInPlainWords)
{
    auto& customers = customersProvider();
    // A viewer at level 1 may add neither customers nor suppliers. The refusal has to come back as
    // the store's own message, with the list still empty.
    DeviceSessionService::instance().setSession({{"role", "viewer"}, {"permission_level", 1}});
    EXPECT_FALSE(test::run(customers.addCustomer({.name = "Ali", .phone = "0300"})));
    EXPECT_EQ(customers.lastError(), CustomerNotifier::kAddRefused);
    EXPECT_FALSE(test::run(suppliersProvider().addSupplier({.name = "Mart", .phone = ""})));
    EXPECT_EQ(suppliersProvider().lastError(), SupplierNotifier::kAddRefused);
    EXPECT_TRUE(customers.state().listOrEmpty().isEmpty());
    // Back to an owner before the next part; otherwise the add would be refused for its rights and
    // never reach the database.
    DeviceSessionService::instance().setSession({{"role", "owner"}, {"permission_level", 4}});

    // Renaming the table makes the insert fail for real, which tests the path from a database
    // error to the message without a fake. The table has to get its name back before the last add.
    OfflineDatabase::instance().connection().run("ALTER TABLE customers RENAME TO customers_away");
    EXPECT_FALSE(test::run(customers.addCustomer({.name = "Ali", .phone = "0300"})));
    const QString said = customers.lastError().value_or(QString());
    EXPECT_EQ(said, CustomerNotifier::kNotSaved);
    // The user's message must not carry the database's wording; the log checked next is where that
    // belongs.
    EXPECT_FALSE(said.contains("SQL", Qt::CaseInsensitive));
    EXPECT_FALSE(notice_log::withPrefix("Error adding customer: ").isEmpty()) << "the details go to the log";
    OfflineDatabase::instance().connection().run("ALTER TABLE customers_away RENAME TO customers");

    EXPECT_TRUE(test::run(customers.addCustomer({.name = "Ali", .phone = "0300"})));
    EXPECT_EQ(customers.lastError(), std::nullopt) << "a later success clears it";
}

TEST_F(PartyStoresTest, EditsDeletesAndTheLedgerFollowTheLists)
{
    auto& suppliers = suppliersProvider();
    ASSERT_TRUE(test::run(suppliers.addSupplier({.name = "Green Mart", .phone = "0321 7654321", .address = " Saddar "})));
    const QString id = *suppliers.state().listOrEmpty().first().id;
    EXPECT_EQ(scalar("SELECT address FROM suppliers WHERE id = '" + id + "'"), "Saddar");
    // The address is not passed again, and the checks that follow look at the name and the sync
    // state.
    ASSERT_TRUE(test::run(suppliers.editSupplier({.id = id, .name = "Green Mart Traders", .phone = "0321 7654321"})));
    EXPECT_EQ(suppliers.state().listOrEmpty().first().name, "Green Mart Traders");
    // An edit to a record the server has not received yet keeps it pending_create. If it turned
    // into an update, the server would be asked to change a row it does not have.
    EXPECT_EQ(scalar("SELECT name || '|' || _sync_status FROM suppliers WHERE id = '" + id + "'"), "Green Mart Traders|pending_create");

    // The same person as a customer (same mobile, written another way) shares the ledger.
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "G. Mart", .phone = "+92 321 7654321"})));
    const QString customer = *customersProvider().state().listOrEmpty().first().id;
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(500), .customerId = customer,
                                                                 .subType = TransactionSubType::creditEntry})));
    EXPECT_EQ(test::bookBalance(PartyKind::supplier, id), Money::fromRupees(-500)) << "the customer side counts the other way round";
    // One stored entry, two readings: 500 that the customer owes the shop lowers what the shop
    // owes the same person as a supplier.
    EXPECT_EQ(test::bookBalance(PartyKind::customer, customer), Money::fromRupees(500));

    // Stands in for the recycle bin and records what would be kept. The list is declared first,
    // because the hook holds a reference to it during the deletes below; the empty unit of work
    // adds nothing to be stored.
    QList<SupplierNotifier::DeletedCopy> kept;
    suppliers.setRecycleBin([&](SupplierNotifier::DeletedCopy copy, const QString&) {
        kept.append(copy);
        return LocalUnitOfWork{};
    });
    ASSERT_TRUE(test::run(suppliers.deleteSupplier(id)));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].title, "Supplier: Green Mart Traders");
    EXPECT_EQ(kept[0].amountOrDetails, "Phone: 0321 7654321");
    // Seven keys, the same number that SupplierModel::toJson() gives at the end of the file, so a
    // field added there changes this count too.
    EXPECT_EQ(kept[0].originalData.keys().size(), 7);
    EXPECT_TRUE(suppliers.state().listOrEmpty().isEmpty());
    EXPECT_TRUE(test::run(suppliers.deleteSupplier("not-listed"))) << "an id not in the list is still deleted locally";
    // An id with neither a listed nor a stored supplier has nothing to copy, so the delete
    // succeeds and the bin receives nothing new.
    EXPECT_EQ(kept.size(), 1);

    // An id that is not in the list must leave the list as it is.
    customersProvider().updateCustomerBalance("unknown");
    EXPECT_EQ(customersProvider().state().listOrEmpty().size(), 1);
    customersProvider().resetState();
    // After a reset the list is empty but counts as loaded, not as loading, so a screen would show
    // no customers and no spinner. The table is untouched, as the reload below shows.
    EXPECT_EQ(customersProvider().state().status, PartyListState<CustomerModel>::Status::data);
    EXPECT_TRUE(customersProvider().state().listOrEmpty().isEmpty());
    test::run(customersProvider().loadCustomers());
    EXPECT_EQ(customersProvider().state().listOrEmpty().size(), 1) << "loaded back from the local table";
}

TEST_F(PartyStoresTest, EveryDeletedSupplierLeavesTheRecycleBinACopyToAddItBackBy)
{
    struct Row {
        const char* what;
        bool listed; // the published list holds the supplier when it is deleted
    };
    for (const Row row : {Row{"listed", true}, Row{"not in the list: copied from its stored row", false}}) {
        SCOPED_TRACE(row.what);
        auto& suppliers = suppliersProvider();
        ASSERT_TRUE(test::run(suppliers.addSupplier({.name = "Green Mart", .phone = "0321 7654321", .address = "Saddar", .notes = "Rice"})));
        const SupplierModel added = suppliers.state().listOrEmpty().first();
        // Empties the published list and leaves the stored row, so the delete has to read the
        // supplier from the table to make its copy.
        if (!row.listed)
            suppliers.resetState();
        // The first round's copy is still in the bin during the second, so the growth is measured
        // and not a fixed size.
        const qsizetype before = recycleBinProvider().state().items.size();
        ASSERT_TRUE(test::run(suppliers.deleteSupplier(*added.id)));
        // The copy shows up in the bin's state after the delete has already answered, hence the
        // wait.
        ASSERT_TRUE(test::waitUntil([&] { return recycleBinProvider().state().items.size() == before + 1; })) << "the copy reached the bin";
        const RecycleBinItem& item = recycleBinProvider().state().items.first();
        EXPECT_EQ(item.entityType, "supplier");
        EXPECT_EQ(item.title, "Supplier: Green Mart");
        // What a restore adds the supplier back from.
        const std::optional<SupplierModel> copy = SupplierModel::fromJson(item.originalData);
        // The copy has to pass the same strict reading as any supplier record; one that did not
        // could not be restored.
        ASSERT_TRUE(copy.has_value());
        EXPECT_EQ(copy->name, "Green Mart");
        EXPECT_EQ(copy->phoneNumber, "0321 7654321");
        EXPECT_EQ(copy->address, "Saddar");
        EXPECT_EQ(copy->notes, "Rice");
        EXPECT_EQ(copy->businessId, added.businessId);

        // Kept where the bin's next run reads it.
        RecycleBinNotifier nextRun(context());
        // A second notifier starts without the first one's state and loads what was stored, as the
        // app would after a restart. Comparing before it has loaded would look at an empty list.
        ASSERT_TRUE(test::waitUntil([&] { return nextRun.state().loaded(); }));
        ASSERT_FALSE(nextRun.state().items.isEmpty());
        EXPECT_EQ(nextRun.state().items.first().originalData, item.originalData);
        // Reads the list from the table again after the reset, so the next round starts from what
        // is stored.
        test::run(suppliers.loadSuppliers());
    }
}

// Needs no database or app, so it is a plain test without the fixture.
TEST(PartyRecordsTest, ReadingRules)
{
    struct Row {
        const char* json;
        bool reads;
    };
    // The rules in short: an id that is a number and a date that cannot be parsed refuse the whole
    // record, while null texts, absent fields and a flag written as 1 are accepted.
    const Row rows[] = {
        {R"({"id":"x"})", true},
        {R"({"id":"x","credit_limit":5,"cached_balance":-2.5,"is_archived":1})", true},
        {R"({"id":"x","created_at":"yesterday"})", false},
        {R"({"id":"x","created_at":"2026-03-01T10:00:00"})", true},
        {R"({"id":7})", false},
        {R"({"id":"x","name":null,"address":null})", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        // Text that is not valid JSON would become an empty object here, so a mistyped row would
        // test something other than what it shows.
        const QJsonObject json = QJsonDocument::fromJson(row.json).object();
        EXPECT_EQ(CustomerModel::fromJson(json).has_value(), row.reads);
        EXPECT_EQ(SupplierModel::fromJson(json).has_value(), row.reads);
    }
    const CustomerModel bare = *CustomerModel::fromJson(QJsonObject{{"id", "x"}});
    EXPECT_EQ(bare.riskScore, 100);
    EXPECT_TRUE(bare.creditLimit.isZero());
    EXPECT_TRUE(bare.name.isEmpty());
    // Reads without an id too: a missing id is accepted, a wrongly typed one is not. The plain
    // number 5 means five rupees, not five paisas.
    EXPECT_EQ(CustomerModel::fromJson(QJsonObject{{"credit_limit", 5}})->creditLimit, Money::fromRupees(5));
    EXPECT_EQ(bare.toJson().keys().size(), 12);
    // A missing date is left out of the JSON instead of being written as null.
    EXPECT_FALSE(bare.toJson().contains("created_at"));
    const QStringList supplierKeys = SupplierModel{}.toJson().keys();
    EXPECT_EQ(supplierKeys.size(), 7);
    // Suppliers accept a cached_balance when read, as the second row shows, but do not write one
    // back.
    EXPECT_FALSE(supplierKeys.contains("cached_balance"));
}

} // namespace
} // namespace tv
