// The ledger figures of a running store set: the books' balances follow the ledger and the cash
// book, the lists' balances are read again after a write, and the figures read the injected clock.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/customers/state/customer_notifier.h"
#include "features/expenses/state/expense_entry_notifier.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "support/ledger_listed.h"
#include "support/book_balances.h"
#include "support/fake_clock.h"
#include "support/test_app.h"
#include "support/money_printer.h"

namespace tv::ledger_feeds_test {
namespace {

using test::rs;

// Runs the app's stores offline on a fake clock and checks that the ledger's balances agree with
// the rows in the database. The fixture waits until the customers, the ledger and the cash book
// are listed, as a test that started sooner could read half-loaded lists. The first test adds an
// entry through its notifier and a cash-book row straight into the table, then compares the book's
// balances, the lists' balances and the day's figures. The second test writes, edits and deletes
// many entries through the notifiers, loads every list again and compares each balance with a
// plain SQL sum.
class LedgerFeedsTest : public test::AppTest {
protected:
    test::FakeClock clock;
    void SetUp() override
    {
        AppTest::SetUp();
        // Set before the wait, so that everything the tests write is written with the network
        // reported as absent.
        test::fakeConnectivity().set(false);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // lists that never finished loading.
        ASSERT_TRUE(test::waitUntil([] {
            return !customersProvider().state().isLoading() && test::ledgerListed() && test::cashListed();
        }));
    }
    ProviderScope& scope() { return context().scope(); }
    QString addCustomer(const QString& name, const QString& phone)
    {
        EXPECT_TRUE(test::run(customersProvider().addCustomer({.name = name, .phone = phone})));
        // The id comes from the first listed customer, so this depends on a newly added customer
        // standing at the front of the list.
        return *customersProvider().state().listOrEmpty().first().id;
    }
};

TEST_F(LedgerFeedsTest, BalancesFollowTheLedgerAndTheCashBook)
{
    const QString ali = addCustomer("Ali", "0300 1234567");
    const QString khalid = addCustomer("Khalid", "0321 7654321");
    PartyBalancesNotifier& lists = partyBalancesProvider(scope());
    // Gives nothing while the lists load or have no balances yet. An empty optional equals no
    // amount, so waitUntil keeps polling instead of taking a missing balance for zero.
    const auto listed = [&lists](const QString& id) -> std::optional<Money> {
        if (lists.state().isLoading() || !lists.balances())
            return std::nullopt;
        return lists.balances()->balanceOf(PartyKind::customer, id);
    };

    // Credit given in cash: the ledger entry and its cash mirror count once.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = rs(500), .customerId = ali, .subType = TransactionSubType::creditEntry})));
    EXPECT_EQ(test::bookBalance(PartyKind::customer, ali), rs(500));
    EXPECT_TRUE(test::waitUntil([&] { return listed(ali) == rs(500); })) << "the lists read the added entry";

    // Money Khalid paid into the till, booked in the cash book only.
    CashEntryModel till;
    till.id = "till-1";
    till.businessId = test::activeBusiness();
    till.direction = CashDirection::cashIn;
    till.amount = rs(120);
    till.partyType = "customer";
    till.partyId = khalid;
    till.entryDate = clock.now();
    till.createdAt = clock.now();
    // A QVariantMap gives keys() and values() in the same key order, so the column names, the
    // marks and the bound values line up.
    QVariantMap row = till.toRow();
    QStringList marks(row.size(), QStringLiteral("?"));
    OfflineDatabase::instance().connection().run(("INSERT INTO cash_entries (" + row.keys().join(", ") + ") VALUES (" + marks.join(", ") + ")").toUtf8(),
                                                 row.values());
    // The row went in by plain SQL, past the notifiers, so the lists have to be told to read
    // again.
    lists.invalidate();
    // Money received from a customer lowers what they owe: from 0 to -120, which the shop now owes
    // Khalid.
    EXPECT_EQ(test::bookBalance(PartyKind::customer, khalid), rs(-120));
    EXPECT_EQ(test::bookBalance(PartyKind::customer, ali), rs(500)) << "Ali is untouched";
    EXPECT_TRUE(test::waitUntil([&] { return listed(khalid) == rs(-120); })) << "the lists read the cash-book entry";

    // The two sides are kept apart and not set off against each other: 500 to get from Ali and 120
    // to give to Khalid, not 380.
    EXPECT_EQ(test::bookTotals().customers, (NetLedgerBalance{rs(500), rs(120)}));

    SqliteConnection& db = OfflineDatabase::instance().connection();
    const DashboardStats today = ledger_figures::dashboard(db, test::activeBusiness(), clock.now());
    // Ali's 500 is credit given and not money received, so the till's 120 is the whole of the
    // day's receipts.
    EXPECT_EQ(today.todayReceived, rs(120));
    EXPECT_EQ(today.totalCashIn, rs(120));
    EXPECT_EQ(today.totalToGet, rs(500));
    // The next day the same entries are no longer today's.
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(ledger_figures::dashboard(db, test::activeBusiness(), clock.now()).todayReceived, rs(0));
}

TEST_F(LedgerFeedsTest, EveryBalanceFromAColdStartIsTheSumOfTheStoredRows)
{
    using S = TransactionSubType;
    // A braced list is evaluated from left to right, so each call reads its new customer's id
    // before the next one is added.
    const QStringList customers{addCustomer("Ali", "0300 1111111"), addCustomer("Khalid", "0300 2222222"), addCustomer("Usman", "0300 3333333")};
    QStringList suppliers;
    for (const char* name : {"Madina Traders", "Green Mart"}) {
        // Every party here has a phone of its own. A shared one would make two of them the same
        // person and merge their entries, which the SQL sum per party below does not do.
        ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = name, .phone = name[0] == 'M' ? "0321 4444444" : "0321 5555555"})));
        for (const SupplierModel& x : suppliersProvider().state().listOrEmpty())
            if (x.name == QLatin1String(name))
                suppliers.append(*x.id);
    }
    ASSERT_EQ(suppliers.size(), 2);
    const S kinds[] = {S::creditEntry, S::paymentReceived, S::debitEntry, S::paymentGiven};
    // Two entries in three go to customers and the third to a supplier, 16 and 8 in all. For i = 5
    // that is Rs 285 (100 + 37 * 5), a payment received from the second supplier, dated 19 hours
    // back.
    for (int i = 0; i < 24; ++i) {
        const bool customer = i % 3 != 2;
        TransactionNotifier::NewEntry e{.amount = rs(100 + 37 * i),
                                        .notes = i % 4 == 0 ? std::optional<QString>("rice " + QString::number(i)) : std::nullopt,
                                        .subType = kinds[i % 4],
                                        .date = clock.now().addSecs(-3600 * (24 - i))};
        (customer ? e.customerId : e.supplierId) = customer ? customers[(i / 3) % 3] : suppliers[i % 2];
        ASSERT_TRUE(test::run(transactionsProvider().addTransaction(e))) << i;
    }
    // Edits that change the amount, the side and the party; then deletes.
    const QList<TransactionModel> stored = transactionsProvider().state().entries;
    ASSERT_EQ(stored.size(), 24);
    // Edits take the entries at 0, 3, 6, 9, 12 and 15; the deletes below take 1, 4, 10 and 17, so
    // no edited entry is deleted.
    for (int i = 0; i < 6; ++i) {
        const TransactionModel& t = stored[i * 3];
        TransactionNotifier::EntryEdit edit{.id = t.id, .amount = t.amount + rs(11), .subType = kinds[(i + 1) % 4], .notes = t.notes,
                                            .date = t.transactionDate, .customerId = t.customerId, .supplierId = t.supplierId};
        // The step to the next customer wraps round: from index 2 it goes to (2 + 1) % 3 = 0.
        if (i == 2 && t.customerId)
            edit.customerId = customers[(customers.indexOf(*t.customerId) + 1) % 3];
        ASSERT_TRUE(test::run(transactionsProvider().updateTransaction(edit))) << t.id.toStdString();
    }
    for (int i : {1, 4, 10, 17})
        ASSERT_TRUE(test::run(transactionsProvider().deleteTransaction(stored[i].id))) << i;
    test::settle();

    // A cold start: every list read again from the file, the engine built from them.
    test::run(transactionsProvider().loadTransactions());
    test::run(cashEntryProvider().loadEntries());
    test::run(customersProvider().loadCustomers());
    test::run(suppliersProvider().loadSuppliers());
    test::settle();
    SqliteConnection& db = *test::run(OfflineDatabase::instance().database());
    // The expected balances come from the rows alone, without the engine. Credit entries and
    // payments given count up and the rest count down, for customers and suppliers alike, and rows
    // waiting for their delete are left out.
    const auto sums = db.query("SELECT coalesce(customer_id, '') AS customer, coalesce(supplier_id, '') AS supplier,"
                               " SUM(CASE WHEN sub_type IN ('credit_entry', 'payment_given') THEN amount ELSE -amount END) AS balance"
                               " FROM transactions WHERE coalesce(_sync_status, '') <> 'pending_delete' GROUP BY customer_id, supplier_id");
    QHash<QString, Money> expected;
    for (const QVariantMap& r : sums) {
        // The prefix keeps customers and suppliers apart in one hash, and a row with a customer id
        // goes to the customer.
        const QString id = r.value("customer").toString().isEmpty() ? "s:" + r.value("supplier").toString() : "c:" + r.value("customer").toString();
        // The sum comes back as a floating number of rupees, so it is rounded and not cut: 1.15 *
        // 100 is a little under 115 and would lose a paisa.
        expected.insert(id, Money::fromPaisas(qRound64(r.value("balance").toDouble() * 100)));
    }
    // 24 entries added less the 4 deleted; edits change no count.
    EXPECT_EQ(transactionsProvider().state().entries.size(), 20);
    for (const QString& c : customers)
        EXPECT_EQ(test::bookBalance(PartyKind::customer, c), expected.value("c:" + c)) << c.toStdString();
    for (const QString& x : suppliers)
        EXPECT_EQ(test::bookBalance(PartyKind::supplier, x), expected.value("s:" + x)) << x.toStdString();
    // Three customers and two suppliers. A party missing from the hash would read as a default
    // amount above, and the comparison would then prove little.
    EXPECT_EQ(expected.size(), 5) << "every party has rows left";
}

} // namespace
} // namespace tv::ledger_feeds_test
