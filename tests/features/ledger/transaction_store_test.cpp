// The transaction store on a real local database, offline: what an add and an update store and
// show, the cash-book mirror in both directions, and every outcome of a delete (refused, an id
// that exists nowhere, opening balances by their marker only, a cash-book entry shown as one).
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/services/device_session_service.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/recycle_bin/state/recycle_bin_notifier.h"
#include "support/ledger_listed.h"
#include "support/money_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

using Sub = TransactionSubType;

// Each test runs against a freshly started application with the network off, so a write stays in
// the local file and the sync queue, where the tests read it back with SQL.
class TransactionStoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        // The tests compare list sizes, order and balances, so the ledger, the cash book and the
        // customers must all have finished loading before a test body starts.
        ASSERT_TRUE(test::waitUntil([] { return test::ledgerListed() && test::cashListed()
                                                && !customersProvider().state().isLoading(); }));
    }
    // A missing row and a NULL value both come back as an empty string, which is how the tests
    // check that something is not stored.
    static QString scalar(const QString& sql) { return OfflineDatabase::instance().connection().scalar(sql.toUtf8()).toString(); }
    // The columns argument is any SQL expression, so several columns can be joined with '|' and
    // compared as one string. One NULL operand makes the whole joined value NULL, so a nullable
    // column needs coalesce.
    static QString row(const QString& table, const QString& columns, const QString& id)
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = '%3'").arg(columns, table, id));
    }
    // Returns the id of the first listed customer, which relies on a new customer being put in
    // front. The opening amount is in rupees: positive when the customer owes, negative when the
    // customer is owed. A nonzero one also books a marked opening entry in the ledger.
    static QString addCustomer(const QString& name, qint64 opening = 0)
    {
        EXPECT_TRUE(test::run(customersProvider().addCustomer({.name = name, .phone = "", .openingBalance = Money::fromRupees(opening)})));
        return *customersProvider().state().listOrEmpty().first().id;
    }
    static bool add(TransactionNotifier::NewEntry e) { return test::run(transactionsProvider().addTransaction(e)); }
    // Levels below 4 share the role "viewer", so it is the number that separates them. In these
    // tests level 1 may not add, level 2 may not edit, level 3 may edit but not delete, and level
    // 4 may do all three.
    static void setLevel(int level)
    {
        DeviceSessionService::instance().setSession({{"role", level == 4 ? "owner" : "viewer"}, {"permission_level", level}});
    }
};

TEST_F(TransactionStoreTest, AddStoresDerivesAndMirrorsCash)
{
    auto& store = transactionsProvider();
    const QString ali = addCustomer("Ali");
    struct Row {
        const char* what;
        TransactionNotifier::NewEntry entry;
        const char* stored; // type|sub_type|payment_method|customer_id is null
        const char* cash;   // direction|category|party_type, empty for none
    };
    // A type derived from the entry type pairs payment_received with debit. For a cash entry the
    // mirror's direction also depends on the party: creditEntry is cash_out for a customer (e5)
    // but cash_in for a supplier (e7), where it means goods received. The bank entry e8 gets no
    // mirror.
    const Row rows[] = {
        {"nothing given", {.amount = Money::fromRupees(10), .customId = QStringLiteral("e1")}, "credit|credit_entry|cash|1", "cash_out|Transaction|"},
        {"only a type", {.amount = Money::fromRupees(10), .customId = QStringLiteral("e2"), .type = TransactionType::expense},
         "expense|payment_given|cash|1", "cash_out|Transaction|"},
        {"only an entry type", {.amount = Money::fromRupees(10), .customId = QStringLiteral("e3"), .subType = Sub::paymentReceived},
         "debit|payment_received|cash|1", "cash_in|Transaction|"},
        {"blank customer", {.amount = Money::fromRupees(10), .customerId = QStringLiteral("  "), .customId = QStringLiteral("e4")},
         "credit|credit_entry|cash|1", "cash_out|Transaction|"},
        {"customer, you gave", {.amount = Money::fromRupees(10), .customerId = ali, .customId = QStringLiteral("e5"), .subType = Sub::creditEntry},
         "credit|credit_entry|cash|0", "cash_out|Sales|customer"},
        {"customer, you got", {.amount = Money::fromRupees(10), .customerId = ali, .customId = QStringLiteral("e6"), .subType = Sub::paymentReceived},
         "debit|payment_received|cash|0", "cash_in|Payment Received|customer"},
        {"supplier, goods in", {.amount = Money::fromRupees(10), .supplierId = QStringLiteral("s1"), .customId = QStringLiteral("e7"), .subType = Sub::creditEntry},
         "credit|credit_entry|cash|1", "cash_in|Purchase|supplier"},
        {"paid by bank", {.amount = Money::fromRupees(10), .customerId = ali, .customId = QStringLiteral("e8"), .paymentMethod = LedgerPaymentMethod::bank},
         "credit|credit_entry|bank|0", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Every row sets customId, so the dereference holds. The mirror is stored under the
        // entry's own id, which lets one id find both rows.
        const QString id = *r.entry.customId;
        ASSERT_TRUE(add(r.entry));
        // IS NULL yields 1 or 0, which shows that the blank customer id of e4 was stored as NULL
        // and not as spaces.
        EXPECT_EQ(row("transactions", "type || '|' || sub_type || '|' || payment_method || '|' || (customer_id IS NULL)", id), r.stored);
        // Without coalesce a mirror that has no party would join to NULL and look the same as no
        // mirror at all.
        EXPECT_EQ(row("cash_entries", "direction || '|' || category || '|' || coalesce(party_type, '')", id), r.cash);
        EXPECT_EQ(cashEntryProvider().contains(id), QString(r.cash) != "") << "the cash book shows its mirror at once";
        EXPECT_EQ(store.state().entries.first().id, id) << "new entries go in front";
    }

    // Refused and pointless adds write nothing; only a refusal says why.
    const QString count = scalar("SELECT count(*) FROM transactions");
    // An amount of zero or less is turned down silently: the answer is false and lastError() stays
    // empty.
    EXPECT_FALSE(add({.amount = Money()}));
    EXPECT_FALSE(add({.amount = Money::fromRupees(-5)}));
    EXPECT_EQ(store.lastError(), std::nullopt);
    setLevel(1);
    EXPECT_FALSE(add({.amount = Money::fromRupees(5)}));
    EXPECT_EQ(store.lastError(), TransactionNotifier::kAddRefused);
    EXPECT_FALSE(add({.amount = Money::fromRupees(-5)}));
    EXPECT_EQ(store.lastError(), TransactionNotifier::kAddRefused) << "kept by an amount that is not above zero";
    setLevel(4);
    EXPECT_EQ(scalar("SELECT count(*) FROM transactions"), count);

    // The same id again replaces the entry in place.
    const qsizetype listed = store.state().entries.size();
    // e5 was added with 10 above. The list keeps its length and shows 99, so the entry was
    // replaced, not doubled.
    ASSERT_TRUE(add({.amount = Money::fromRupees(99), .customerId = ali, .customId = QStringLiteral("e5"), .subType = Sub::creditEntry}));
    EXPECT_EQ(store.state().entries.size(), listed);
    EXPECT_EQ(store.entry("e5")->amount, Money::fromRupees(99));
    EXPECT_EQ(store.lastError(), std::nullopt) << "a later add clears it";

    // Notes and an item list stay apart here; offline, the change only waits in the queue.
    ASSERT_TRUE(add({.amount = Money::fromRupees(100), .notes = QStringLiteral("rice"), .customId = QStringLiteral("e9"),
                     .description = QStringLiteral(R"([{"product_id":null,"name":"Rice","quantity":2.5,"rate":40,"total":100}])")}));
    // The first two characters "[{" show that the item list was stored as JSON text in
    // description, while notes still holds just "rice".
    EXPECT_EQ(row("transactions", "notes || '|' || substr(description, 1, 2) || '|' || _sync_status", "e9"), "rice|[{|pending_create");
    EXPECT_EQ(scalar("SELECT operation FROM _sync_queue WHERE table_name = 'transactions' AND record_id = 'e9'"), "insert");
}

TEST_F(TransactionStoreTest, UpdateKeepsTheCashBookInStep)
{
    auto& store = transactionsProvider();
    const QString ali = addCustomer("Ali");
    ASSERT_TRUE(add({.amount = Money::fromRupees(300), .customerId = ali, .notes = QStringLiteral("sugar"), .customId = QStringLiteral("m1"),
                     .subType = Sub::creditEntry}));
    // A fixed date and time, so that the cash book's entry_date and the new entry's createdAt can
    // be compared exactly.
    const QDateTime when(QDate(2026, 2, 3), QTime(11, 0));
    // Changes amount, entry type, notes, date and method in one call. Going from creditEntry to
    // paymentReceived also moves the type from credit to debit and turns the cash mirror from
    // cash_out to cash_in.
    ASSERT_TRUE(test::run(store.updateTransaction({.id = "m1", .amount = Money::fromRupees(350), .subType = Sub::paymentReceived,
                                                   .notes = QStringLiteral("sugar paid"), .date = when, .customerId = ali,
                                                   .paymentMethod = LedgerPaymentMethod::bank})));
    EXPECT_EQ(store.entry("m1")->amount, Money::fromRupees(350));
    EXPECT_EQ(store.entry("m1")->paymentMethod, LedgerPaymentMethod::bank);
    // The amount is stored in rupees as a floating-point number, which SQLite writes as "350.0"
    // when it joins it to text.
    EXPECT_EQ(row("transactions", "amount || '|' || sub_type || '|' || type || '|' || notes", "m1"), "350.0|payment_received|debit|sugar paid");
    // Paid by bank now, the cash-book copy still follows (and stays).
    EXPECT_EQ(row("cash_entries", "amount || '|' || direction || '|' || entry_date", "m1"), "350.0|cash_in|2026-02-03");
    ASSERT_TRUE(cashEntryProvider().entry("m1"));
    EXPECT_EQ(cashEntryProvider().entry("m1")->amount, Money::fromRupees(350));
    // Compares just the beginning, because a party entry's cash description carries bracketed tags
    // such as [Party:...] besides the user's words.
    EXPECT_TRUE(cashEntryProvider().entry("m1")->description->startsWith("sugar paid"));

    // An id the list lacks becomes an entry in front, made on the given date.
    ASSERT_TRUE(test::run(store.updateTransaction({.id = "m2", .amount = Money::fromRupees(5), .subType = Sub::debitEntry, .date = when})));
    EXPECT_EQ(store.state().entries.first().id, "m2");
    EXPECT_EQ(store.state().entries.first().createdAt, when);
    // The call gives no type; it is derived from debitEntry, also when the update ends up creating
    // the entry.
    EXPECT_EQ(row("transactions", "amount || '|' || type", "m2"), "5.0|debit");

    setLevel(3);
    EXPECT_TRUE(test::run(store.updateTransaction({.id = "m2", .amount = Money::fromRupees(6), .subType = Sub::debitEntry, .date = when})));
    setLevel(2);
    // A refused edit must leave the list alone: the amount stays at the 6 written under level 3
    // and does not become 7.
    EXPECT_FALSE(test::run(store.updateTransaction({.id = "m2", .amount = Money::fromRupees(7), .subType = Sub::debitEntry, .date = when})));
    EXPECT_EQ(store.lastError(), TransactionNotifier::kEditRefused);
    EXPECT_EQ(store.entry("m2")->amount, Money::fromRupees(6));
    setLevel(4);

    // A cash entry of a party books the party's ledger entry under its id, and its edits follow.
    auto& cash = cashEntryProvider();
    // The mirror run the other way: the cash book is written first and the ledger entry follows,
    // with cashIn from a customer booked as paymentReceived.
    ASSERT_TRUE(test::run(cash.addCashEntry({.description = QStringLiteral("advance"), .direction = CashDirection::cashIn,
                                             .partyId = ali, .amount = Money::fromRupees(70), .partyType = QStringLiteral("customer"),
                                             .id = QStringLiteral("c1")})));
    ASSERT_TRUE(store.entry("c1"));
    EXPECT_EQ(store.entry("c1")->subType, Sub::paymentReceived);
    EXPECT_EQ(store.entry("c1")->customerId, ali);
    EXPECT_EQ(scalar("SELECT count(*) FROM cash_entries WHERE id = 'c1'"), "1") << "the ledger wrote no second copy";
    // Party and category are kept as tags inside the description. The call names no category, so
    // Sales is the default for money coming in from a customer.
    EXPECT_TRUE(cash.entry("c1")->description->contains("[Party:customer:" + ali + ":Ali]"));
    EXPECT_TRUE(cash.entry("c1")->description->contains("[Category:Sales]"));
    // Clearing the party undoes the link: the ledger entry is removed while the cash entry itself
    // stays.
    ASSERT_TRUE(test::run(cash.updateCashEntry({.id = "c1", .amount = Money::fromRupees(75), .description = QStringLiteral("advance"),
                                                .entryDate = when, .clearParty = true})));
    EXPECT_FALSE(store.entry("c1")) << "without a party the ledger entry goes";
    EXPECT_TRUE(cash.entry("c1"));
    EXPECT_EQ(row("transactions", "_sync_status", "c1"), "") << "never sent, so simply gone";
}

// An entry read by its id comes from the file, not from the list: one written behind the store's
// back reads, one deleted here or waiting for its delete does not.
TEST_F(TransactionStoreTest, AnEntryIsReadByIdFromTheFile)
{
    auto& store = transactionsProvider();
    ASSERT_TRUE(add({.amount = Money::fromRupees(40), .customId = QStringLiteral("added"), .description = QStringLiteral("Cheque 42")}));
    ASSERT_TRUE(add({.amount = Money::fromRupees(15), .customId = QStringLiteral("deleted")}));
    ASSERT_TRUE(test::run(store.deleteTransaction("deleted")));
    // The rows written by hand below need the business id the store itself uses, so it is taken
    // from an entry the store has saved.
    const QString business = scalar("SELECT business_id FROM transactions WHERE id = 'added'");
    // Written with plain SQL, so the store's list hears nothing of these rows. ?1 appears twice
    // but is bound once.
    OfflineDatabase::instance().connection().run(
        "INSERT INTO transactions (id, business_id, amount, type, sub_type, description, transaction_date, _sync_status) VALUES "
        "('unlisted', ?1, 7.5, 'debit', 'payment_received', 'From the other counter', '2026-01-05T10:00:00.000Z', 'synced'), "
        "('leaving', ?1, 9, 'credit', 'credit_entry', NULL, '2026-01-05T10:00:00.000Z', 'pending_delete')",
        {business});
    ASSERT_FALSE(store.entry("unlisted")) << "the fixture: the list does not hold it";
    struct Row {
        const char* id;
        const char* found; // paisas|description, empty for none
    };
    // Amounts are in paisas, so the stored 7.5 rupees reads as 750. "deleted" went through the
    // store, while "leaving" is still in the file and is held back by its pending_delete status
    // alone. An empty id finds nothing.
    const Row rows[] = {
        {"added", "4000|Cheque 42"},
        {"unlisted", "750|From the other counter"},
        {"deleted", ""},
        {"leaving", ""},
        {"nowhere", ""},
        {"", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const std::optional<TransactionModel> read = test::run(store.readEntry(r.id));
        // No entry becomes an empty string. A found entry has at least its amount and the '|', so
        // it cannot be mistaken for none even without a description.
        EXPECT_EQ(read ? QString::number(read->amount.paisas()) + u'|' + read->description.value_or(QString()) : QString(), r.found);
    }
}

TEST_F(TransactionStoreTest, DeleteOutcomes)
{
    auto& store = transactionsProvider();
    auto& bin = recycleBinProvider();
    const QString ali = addCustomer("Ali", 500);
    const QString khalid = addCustomer("Khalid");
    // Carries the words of an opening balance but no marker, so its delete has to go the way of an
    // ordinary entry.
    ASSERT_TRUE(add({.amount = Money::fromRupees(40), .customerId = khalid, .notes = QStringLiteral("Opening Balance"),
                     .customId = QStringLiteral("typed"), .subType = Sub::creditEntry}));
    // 1500.75 rupees, a figure with a fraction, to show how the recycle bin writes the amount.
    ASSERT_TRUE(add({.amount = Money::fromPaisas(150075), .customerId = khalid, .customId = QStringLiteral("got"), .subType = Sub::paymentReceived}));
    const auto khalidOf = [&] {
        for (const auto& c : customersProvider().state().listOrEmpty())
            if (c.id == khalid)
                return c;
        return CustomerModel{};
    };
    const auto balanceOf = [&](const QString& id) {
        for (const auto& c : customersProvider().state().listOrEmpty())
            if (c.id == id)
                return c.cachedBalance;
        // A balance no check here expects, so a customer missing from the list fails the
        // comparison instead of passing for a zero balance.
        return Money::fromRupees(-1);
    };

    // Refused: nothing changes and nothing is hidden.
    setLevel(3);
    EXPECT_FALSE(test::run(store.deleteTransaction("got")));
    EXPECT_EQ(store.lastError(), TransactionNotifier::kDeleteRefused);
    EXPECT_TRUE(store.entry("got"));
    // A pending delete hides the entry from later loads, so a refusal that left this mark behind
    // would make an entry vanish that is still in the books.
    EXPECT_FALSE(transactionsProvider().isPendingDelete("got"));
    setLevel(4);

    // An id that exists nowhere answers no and stays visible to nothing.
    EXPECT_FALSE(test::run(store.deleteTransaction("nowhere")));
    EXPECT_EQ(store.lastError(), TransactionNotifier::kNotFound);
    EXPECT_FALSE(transactionsProvider().isPendingDelete("nowhere"));
    // A delete queued for an unknown id would be sent for a record that does not exist.
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE record_id = 'nowhere'"), "0");

    // Words a user typed never make an opening balance.
    ASSERT_TRUE(test::run(store.deleteTransaction("typed")));
    EXPECT_FALSE(store.entry("typed"));
    EXPECT_TRUE(transactionsProvider().isPendingDelete("typed"));
    // Had the typed words counted as an opening entry, the delete would have reset a party's
    // cached balance. Khalid was added with none, and Ali's 500 must not move either.
    EXPECT_EQ(khalidOf().cachedBalance, Money());
    EXPECT_EQ(balanceOf(ali), Money::fromRupees(500));

    // The recycle bin's copy of a stored entry.
    ASSERT_TRUE(test::run(store.deleteTransaction("got")));
    // The bin may fill after the delete has answered, so the test waits for the count: "typed" and
    // "got" make two, the newest first.
    ASSERT_TRUE(test::waitUntil([&] { return bin.state().items.size() == 2; }));
    EXPECT_EQ(bin.state().items.first().title, "Party Entry: You Got");
    // The bin shows whole rupees: 1500.75 becomes "Rs 1500".
    EXPECT_EQ(bin.state().items.first().amountOrDetails, "Rs 1500 • You Got");
    EXPECT_FALSE(cashEntryProvider().contains("got")) << "its cash mirror went along";
    ASSERT_TRUE(test::waitUntil([&] { return scalar("SELECT count(*) FROM cash_entries WHERE id = 'got'") == "0"; }));

    // The marked opening entry resets the party's cached balance, in the list and in its row.
    QString opening;
    // addCustomer returns the customer's id, not the id of the opening entry it booked, so that
    // entry is looked up by customer and marker.
    for (const TransactionModel& t : store.state().entries)
        if (t.customerId == ali && t.isOpeningBalance)
            opening = t.id;
    ASSERT_FALSE(opening.isEmpty());
    ASSERT_TRUE(test::run(store.deleteTransaction(opening)));
    EXPECT_EQ(balanceOf(ali), Money());
    // The list shows the zero balance at once, but the customer's row may be written a little
    // later, hence the wait.
    ASSERT_TRUE(test::waitUntil([&] { return row("customers", "cached_balance", ali).toDouble() == 0.0; }));
    EXPECT_FALSE(store.entry(opening));

    // A made-up opening balance of a customer who owes nothing but is owed 250.
    const QString owed = addCustomer("Bilal", -250);
    // An id made of "opening_" and the customer's id names the party's opening balance rather than
    // one stored entry; the store works out from it whose opening entries to delete.
    ASSERT_TRUE(test::run(store.deleteTransaction("opening_" + owed)));
    // Four by now: "typed", "got", Ali's opening entry and this one.
    ASSERT_TRUE(test::waitUntil([&] { return bin.state().items.size() == 4; }));
    const RecycleBinItem copy = bin.state().items.first();
    EXPECT_EQ(copy.title, "Party Entry: Opening Balance");
    EXPECT_EQ(copy.amountOrDetails, "Rs 250 • You Got");
    EXPECT_EQ(copy.originalData.value("type").toString(), "debit");
    EXPECT_EQ(copy.originalData.value("sub_type").toString(), "debit_entry");
    EXPECT_EQ(balanceOf(owed), Money());
    for (const TransactionModel& t : store.state().entries)
        EXPECT_NE(t.customerId, owed) << "every stored opening entry of the customer went";

    // A cash-book entry shown as an entry: the cash book's answer, and a refusal hides nothing.
    ASSERT_TRUE(test::run(cashEntryProvider().addCashEntry({.category = QStringLiteral("Sales"), .direction = CashDirection::cashIn,
                                                            .amount = Money::fromRupees(20), .id = QStringLiteral("till")})));
    // The cash entry has no party, so the ledger holds nothing under its id and the delete below
    // has to be passed on to the cash book.
    ASSERT_FALSE(store.entry("till"));
    setLevel(3);
    EXPECT_FALSE(test::run(store.deleteTransaction("till")));
    // The cash book refuses at level 3, and the ledger must not mark the id as leaving before it
    // knows that answer.
    EXPECT_FALSE(transactionsProvider().isPendingDelete("till"));
    setLevel(4);
    EXPECT_TRUE(test::run(store.deleteTransaction("till")));
    EXPECT_FALSE(cashEntryProvider().contains("till"));
    EXPECT_TRUE(transactionsProvider().isPendingDelete("till"));

    // Hidden from every later load.
    test::run(store.loadTransactions());
    // Both lists are read again from the file, so what stays away now is kept out by the stored
    // state and the pending marks, not by its earlier removal from the lists.
    test::run(cashEntryProvider().loadEntries());
    EXPECT_FALSE(store.entry("got"));
    EXPECT_FALSE(cashEntryProvider().contains("till"));
}

TEST_F(TransactionStoreTest, TheBinNamesADeletedEntryByTheLedgersColumn)
{
    auto& bin = recycleBinProvider();
    struct Row {
        const char* id;
        std::optional<QString> customer;
        std::optional<QString> supplier;
        Sub subType;
        const char* side;
    };
    // The same creditEntry reads "You Gave" for a customer and "You Got" for a supplier, so the
    // bin needs the party as well as the entry type to name the side.
    const Row rows[] = {
        {"cust-gave", QStringLiteral("c-ali"), {}, Sub::creditEntry, "You Gave"},
        {"supp-gave", {}, QStringLiteral("s-mart"), Sub::debitEntry, "You Gave"},
        {"supp-got", {}, QStringLiteral("s-mart"), Sub::creditEntry, "You Got"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // The bin keeps the copies of earlier rows, so each round waits for one more than it
        // found.
        const int before = int(bin.state().items.size());
        ASSERT_TRUE(add({.amount = Money::fromRupees(300), .customerId = r.customer, .supplierId = r.supplier, .customId = r.id, .subType = r.subType}));
        ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(r.id)));
        ASSERT_TRUE(test::waitUntil([&] { return bin.state().items.size() == before + 1; }));
        EXPECT_EQ(bin.state().items.first().amountOrDetails, QStringLiteral("Rs 300 \u2022 ") + r.side);
    }
}

// Deleting a party's opening balance takes every stored opening entry of the party from the
// books, one the store's list never read (pulled from another counter) too.
TEST_F(TransactionStoreTest, AnOpeningBalancesDeleteTakesEveryStoredOpeningEntryOfTheParty)
{
    const QString danish = addCustomer("Danish", 400);
    auto& db = OfflineDatabase::instance().connection();
    // Copies business, customer and dates from the opening entry that adding Danish has just
    // booked. At this point he has that one entry, so the SELECT yields a single row.
    db.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, notes, transaction_date, created_at, is_opening_balance) "
           "SELECT 'pulled-opening', business_id, customer_id, 150, 'credit', 'credit_entry', 'Opening Balance', transaction_date, created_at, 1 "
           "FROM transactions WHERE customer_id = ?",
           {danish});
    // Leaves out 'pulled-opening' so that the SELECT again yields one row; with two it would
    // insert the id 'pulled-sale' twice. No opening marker is set, which makes this an ordinary
    // sale that has to survive.
    db.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, notes, transaction_date, created_at) "
           "SELECT 'pulled-sale', business_id, customer_id, 90, 'credit', 'credit_entry', 'Rice', transaction_date, created_at "
           "FROM transactions WHERE customer_id = ? AND id <> 'pulled-opening'",
           {danish});
    ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction("opening_" + danish)));
    // A row waiting for its delete counts as gone. The coalesce matters for rows without a sync
    // status: NULL <> 'pending_delete' is not true in SQL, so such a row would drop out of the
    // result unnoticed.
    EXPECT_EQ(scalar("SELECT group_concat(id) FROM transactions WHERE customer_id = '" + danish +
                     "' AND coalesce(_sync_status, '') <> 'pending_delete'"),
              "pulled-sale")
        << "both opening entries went; the sale stays";
}

TEST_F(TransactionStoreTest, OpeningEntriesOfOlderVersionsAreMarkedOnce)
{
    const QString ali = addCustomer("Ali", 500);
    const QString khalid = addCustomer("Khalid", 300);
    auto& db = OfflineDatabase::instance().connection();
    // As an older version wrote them: the words only, no marker.
    db.run("UPDATE transactions SET is_opening_balance = 0");
    // Empties the queue so that what it holds later comes from the marking, apart from the insert
    // of "typed" below.
    db.run("DELETE FROM _sync_queue");
    // Khalid's entry was typed by a user an hour later with the same words.
    db.run("UPDATE transactions SET created_at = strftime('%Y-%m-%dT%H:%M:%S', created_at, '+1 hour') WHERE customer_id = ?", {khalid});
    // A close decoy: the same customer, amount and words as Ali's own opening entry, but paid by
    // bank and, after the next statement, five minutes later. It must stay unmarked.
    ASSERT_TRUE(add({.amount = Money::fromRupees(500), .customerId = ali, .notes = QStringLiteral("Opening Balance"),
                     .customId = QStringLiteral("typed"), .paymentMethod = LedgerPaymentMethod::bank}));
    db.run("UPDATE transactions SET created_at = strftime('%Y-%m-%dT%H:%M:%S', created_at, '+5 minutes') WHERE id = 'typed'");

    restartApp();
    // Set again after the restart, so the update the marking queues is still there to be counted.
    test::fakeConnectivity().set(false);
    // The store made, with no screen reading the whole list.
    transactionsProvider();
    // The marking runs in the background once the store exists, so the test waits until exactly
    // one row carries the marker.
    ASSERT_TRUE(test::waitUntil([this] { return scalar("SELECT count(*) FROM transactions WHERE is_opening_balance = 1") == "1"; }))
        << "marked though the store reads no list";
    // Shows that the whole list was not loaded, so the marking does not hang on a screen asking
    // for it.
    EXPECT_FALSE(transactionsProvider().listsWhole());
    EXPECT_EQ(scalar("SELECT group_concat(customer_id || ':' || is_opening_balance) FROM transactions WHERE is_opening_balance = 1"), ali + ":1")
        << "only the entry the application wrote with the customer";
    // "typed" is left out because its own insert is queued. The one operation left is an update,
    // since the entry already exists and just its marker changes.
    EXPECT_EQ(scalar("SELECT operation FROM _sync_queue WHERE table_name = 'transactions' AND record_id <> 'typed'"), "update") << "the other counters learn it";
    // Loading the whole list gives the store another chance to mark; a second pass over the same
    // entry would raise the queue count above 1.
    test::run(transactionsProvider().loadTransactions());
    EXPECT_EQ(scalar("SELECT count(*) FROM _sync_queue WHERE table_name = 'transactions' AND record_id <> 'typed'"), "1") << "once";
}

} // namespace
} // namespace tv
