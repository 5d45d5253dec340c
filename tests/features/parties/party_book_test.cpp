// The customer and supplier lists' rules: which rows show for an archive view, a search and a
// balance filter, in the store's order; how balances read; and the book following the stores and
// the ledger on a real database.
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "features/customers/state/customer_notifier.h"
#include "features/parties/state/party_balances_notifier.h"
#include "features/ledger/state/transaction_notifier.h"
#include "features/parties/services/party_book.h"
#include "features/parties/state/party_book_notifier.h"
#include "features/parties/state/party_desk_source.h"
#include "features/parties/state/party_list_notifiers.h"
#include "features/suppliers/state/supplier_notifier.h"
#include "support/ledger_listed.h"
#include "support/qt_text_printer.h"
#include "support/test_app.h"

namespace tv {
namespace {

// Builds a row without a notifier, so the derived fields are filled in by hand: the id from the
// name ("Ali Khan" becomes ali-khan) and the lower-case name key. Balance equals owed, which is
// the customer's sign; a supplier's owed amount would have the opposite one.
PartyBookRow bookRow(const char* name, const char* phone, qint64 owedPaisas, bool archived = false)
{
    PartyBookRow r;
    r.id = QString::fromLatin1(name).toLower().replace(u' ', u'-');
    r.name = QString::fromLatin1(name);
    r.phone = QString::fromLatin1(phone);
    r.owed = Money::fromPaisas(owedPaisas);
    r.balance = r.owed;
    r.archived = archived;
    r.nameKey = r.name.toLower();
    return r;
}

TEST(PartyBookTest, ShownRowsKeepTheStoreOrderAndPassEveryFilter)
{
    // Store order: newest first, then by name; the list never re-sorts it.
    const QList<PartyBookRow> rows{
        bookRow("Zahid Traders", "0300 1234567", 120000),
        bookRow("Green Grocers", "0321 7654321", -50000),
        bookRow("Ali Khan", "0300 9999999", 0),
        bookRow("Old Debtor", "0345 1111111", 30000, true),
        bookRow("Sara Mart", "042 35555555", -40),
    };
    // A query holds the search, the balance filter and the archive rule. For the last, false shows
    // active rows, true shows archived ones, and no value switches the rule off.
    struct Row {
        const char* what;
        PartyBookQuery query;
        QStringList names;
    };
    const Row cases[] = {
        {"all active", {"", PartyBookFilter::all, false}, {"Zahid Traders", "Green Grocers", "Ali Khan", "Sara Mart"}},
        {"archive view", {"", PartyBookFilter::all, true}, {"Old Debtor"}},
        {"no archive rule (suppliers)", {"", PartyBookFilter::all, std::nullopt},
         {"Zahid Traders", "Green Grocers", "Ali Khan", "Old Debtor", "Sara Mart"}},
        {"receivable hides settled", {"", PartyBookFilter::receivable, false}, {"Zahid Traders"}},
        {"payable hides settled, keeps a few paisas", {"", PartyBookFilter::payable, false}, {"Green Grocers", "Sara Mart"}},
        {"name in capitals", {"GREEN", PartyBookFilter::all, false}, {"Green Grocers"}},
        {"phone digits", {"0300", PartyBookFilter::all, false}, {"Zahid Traders", "Ali Khan"}},
        {"a leading blank is part of the search", {" khan", PartyBookFilter::all, false}, {"Ali Khan"}},
        {"a leading blank matches only names holding it", {" zahid", PartyBookFilter::all, false}, {}},
        {"search, then balance", {"r", PartyBookFilter::payable, false}, {"Green Grocers", "Sara Mart"}},
        {"archived debtor by search in the archive", {"debtor", PartyBookFilter::receivable, true}, {"Old Debtor"}},
        {"nothing matches", {"xyz", PartyBookFilter::all, false}, {}},
    };
    for (const Row& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList names;
        // shown() answers with positions in the given list, not with copies of rows, so the result
        // is valid just for the list it was computed from.
        for (int i : party_book::shown(rows, c.query))
            names << rows[i].name;
        EXPECT_EQ(names, c.names);
    }
}

TEST(PartyBookTest, BalancesReadAsWholeUnitsWithTheirMeaning)
{
    // The amount is rounded to whole rupees without its sign, but the meaning is taken from the
    // exact paisas. That is why -40 reads "Rs. 0" and still "You will give", while 50 paisas round
    // up to "Rs. 1". A change that rounds first would turn the -40 row into "Settled".
    struct Row {
        qint64 owedPaisas;
        const char* amount;
        const char* meaning;
    };
    const Row rows[] = {
        {1250000, "Rs. 12,500", "You will get"}, {-123400, "Rs. 1,234", "You will give"}, {0, "Rs. 0", "Settled"},
        {-40, "Rs. 0", "You will give"},         {50, "Rs. 1", "You will get"},         {123456789, "Rs. 1,234,568", "You will get"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.amount);
        const Money owed = Money::fromPaisas(row.owedPaisas);
        EXPECT_EQ(party_book::amountText("Rs.", owed), row.amount);
        EXPECT_EQ(party_book::standingText(party_book::standing(owed)), row.meaning);
    }
}

// Starts the app offline and holds the test back until customers, suppliers and ledger have
// finished loading, so a test body can write to the stores at once. The wait itself asks for the
// customer and supplier stores, so they exist before a test opens a book. If the wait fails,
// googletest skips the test body.
class PartyBookStoreTest : public test::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        test::fakeConnectivity().set(false);
        ASSERT_TRUE(test::waitUntil([] { return !customersProvider().state().isLoading() && !suppliersProvider().state().isLoading()
                                                && test::ledgerListed(); }));
    }
    // shownRow() counts within the filtered list, so the index runs over shown() and not over
    // rows().
    static QStringList names(const PartyBookNotifier& book)
    {
        QStringList out;
        for (int i = 0; i < book.shown().size(); ++i)
            out << book.shownRow(i).name;
        return out;
    }
};

// Follows two books from empty stores through opening balances to a ledger entry. Ali opens with
// 300 and Khalid with nothing, so the receivable filter first lists Ali alone and later has to
// take Khalid in by itself.
TEST_F(PartyBookStoreTest, BookFollowsTheStoresAndTheLedger)
{
    PartyBookNotifier customers(context().scope(), PartyKind::customer);
    PartyBookNotifier suppliers(context().scope(), PartyKind::supplier);
    // The stores are loaded but empty, and that counts as data, not as loading.
    EXPECT_EQ(customers.status(), PartyBookNotifier::Status::data);
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223", .openingBalance = Money::fromRupees(300)})));
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Khalid", .phone = "03004445556"})));
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Metro Wholesale", .phone = "0423555", .openingBalance = Money::fromRupees(700)})));

    // The balances are read from the books after the writes, not handed over by the writes.
    ASSERT_TRUE(test::waitUntil([&] { return customers.net().toGet == Money::fromRupees(300) && suppliers.net().toGive == Money::fromRupees(700); }));
    customers.setQuery({"", PartyBookFilter::receivable, false});
    EXPECT_EQ(names(customers), QStringList{"Ali"}) << "an opening balance alone counts as owed";
    EXPECT_EQ(customers.net().toGet, Money::fromRupees(300));
    // Suppliers are asked for without an archive rule, hence the missing value where the
    // customers' query has false.
    suppliers.setQuery({"", PartyBookFilter::payable, std::nullopt});
    EXPECT_EQ(names(suppliers), QStringList{"Metro Wholesale"}) << "the business owes a supplier's positive balance";
    // For a supplier the signs are opposite: a balance of 700 is money the business has to pay, so
    // owed is -700 and the sum counts under toGive.
    EXPECT_EQ(suppliers.shownRow(0).owed, Money::fromRupees(-700));
    EXPECT_EQ(suppliers.net().toGive, Money::fromRupees(700));

    // Khalid takes goods on credit: the list moves him without a new query.
    const QString khalid = *customersProvider().state().listOrEmpty().first().id;
    // A credit entry raises Khalid's balance from 0 to 80, which makes him pass the receivable
    // filter. The store lists the newest party first, so its first customer is Khalid.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(80), .customerId = khalid,
                                                                 .subType = TransactionSubType::creditEntry})));
    // The write has finished here, but the balances are read again after it, so the list needs a
    // wait before it can be checked.
    ASSERT_TRUE(test::waitUntil([&] { return names(customers).size() == 2; }));
    EXPECT_EQ(names(customers), (QStringList{"Khalid", "Ali"})) << "newest first, the store's order";
    EXPECT_EQ(customers.query().filter, PartyBookFilter::receivable) << "the query outlives a rebuild";
}

// Shows that the balance comes from the database and is not added up from the ledger store: the
// entry is written with plain SQL, which the store has not read.
TEST_F(PartyBookStoreTest, TheBookShowsTheBalancesTheBooksHold)
{
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223"})));
    const CustomerModel ali = customersProvider().state().listOrEmpty().first();
    PartyBookNotifier customers(context().scope(), PartyKind::customer);
    PartyBalancesNotifier& balances = partyBalancesProvider(context().scope());
    ASSERT_TRUE(test::waitUntil([&] { return balances.state().loaded(); }));
    EXPECT_EQ(customers.rows().first().balance, Money());

    // An entry in the books that the ledger store has not read (another program wrote it).
    auto& db = *test::run(context().service<OfflineDatabase>().database());
    // The row takes Ali's business and customer ids so that it counts towards his balance. The
    // amount column holds rupees, so 250 here is the Rs. 250 expected below.
    db.run("INSERT INTO transactions (id, business_id, customer_id, amount, type, sub_type, transaction_date) "
           "VALUES ('raw-1', ?, ?, 250, 'credit', 'credit_entry', '2026-03-15T11:00:00.000Z')",
           {ali.businessId, *ali.id});
    // Plain SQL goes past the stores, so the test itself has to ask for a new reading of the
    // balances.
    balances.invalidate();
    ASSERT_TRUE(test::waitUntil([&] { return balances.state().loaded(); }));
    EXPECT_EQ(customers.rows().first().balance, Money::fromRupees(250)) << "the list reads the balances from the books";
    EXPECT_EQ(customers.net().toGet, Money::fromRupees(250));
}

// Before the books' first answer a balance is unknown, shown as loading, never as zero; after it
// the device's own writes reach the balances through the books alone.
TEST_F(PartyBookStoreTest, ABalanceNotReadYetIsUnknownAndWritesAreReadBack)
{
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223", .openingBalance = Money::fromRupees(300)})));
    ASSERT_TRUE(test::run(suppliersProvider().addSupplier({.name = "Metro", .phone = "0423555", .openingBalance = Money::fromRupees(700)})));
    const QString ali = *customersProvider().state().listOrEmpty().first().id;
    // Guards the set-up. Had something already asked for the balances, they might be read by now
    // and the checks for "unknown" would prove nothing.
    ASSERT_FALSE(context().scope().contains<PartyBalancesNotifier>()) << "the balances are asked for first below";
    const PartyDeskSource desk(PartyKind::customer, context().scope());
    const PartyDeskSource supplierDesk(PartyKind::supplier, context().scope());
    // From here to the wait nothing lets the first reading finish, so the desk sources and the
    // book are seen in the state a user meets on opening them. Don't put a wait in between.
    PartyBookNotifier book(context().scope(), PartyKind::supplier);
    const QList<PartyBookRow> rows = desk.parties().listOrEmpty();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows.first().balanceRead) << "the engine's figure is not shown in its place";
    // No value means not read yet, which a caller must keep apart from a balance of zero.
    EXPECT_EQ(desk.balance(ali), std::nullopt);
    EXPECT_EQ(supplierDesk.totals(), std::nullopt);
    EXPECT_FALSE(book.balancesRead());
    EXPECT_FALSE(book.rows().first().balanceRead);

    // Totals having a value is the sign that the balances have been read. The desk sources and the
    // supplier book are then checked without another wait, since they draw on the same reading.
    ASSERT_TRUE(test::waitUntil([&] { return desk.totals().has_value(); }));
    EXPECT_TRUE(desk.parties().listOrEmpty().first().balanceRead);
    EXPECT_EQ(desk.balance(ali), Money::fromRupees(300));
    EXPECT_EQ(supplierDesk.totals()->toGive, Money::fromRupees(700));
    EXPECT_TRUE(book.balancesRead());
    EXPECT_EQ(book.rows().first().balance, Money::fromRupees(700));

    // Opening balance 300 plus the credit of 80 gives 380.
    ASSERT_TRUE(test::run(transactionsProvider().addTransaction({.amount = Money::fromRupees(80), .customerId = ali,
                                                                 .subType = TransactionSubType::creditEntry})));
    ASSERT_TRUE(test::waitUntil([&] { return desk.balance(ali) == Money::fromRupees(380); })) << "an entry of this device";
    // A new party changes the totals through its opening balance alone: 380 for Ali plus 50 for
    // Khalid is 430.
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Khalid", .phone = "03004445556", .openingBalance = Money::fromRupees(50)})));
    ASSERT_TRUE(test::waitUntil([&] { return desk.totals() && desk.totals()->toGet == Money::fromRupees(430); })) << "a party of this device";
}

// A list that picks or orders parties by balance cannot be answered before the balances are read:
// until then it is loading, not a list of no one; once read it lists the parties that pass.
TEST_F(PartyBookStoreTest, ABalanceFilterOrSortWaitsForTheBalances)
{
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Ali", .phone = "03001112223", .openingBalance = Money::fromRupees(300)})));
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Bilal", .phone = "03004445556", .openingBalance = Money::fromRupees(-90)})));
    ASSERT_TRUE(test::run(customersProvider().addCustomer({.name = "Danish", .phone = "03007778889"})));
    ASSERT_FALSE(context().scope().contains<PartyBalancesNotifier>()) << "the balances are asked for first below";
    struct Book {
        const char* what;
        PartyBookFilter filter;
        QStringList names;
    };
    // With Ali at 300, Bilal at -90 and Danish at 0, the three filters give three different lists.
    // Names stand newest first, in the reverse of the order they were added.
    const Book books[] = {{"all", PartyBookFilter::all, {"Danish", "Bilal", "Ali"}},
                          {"receivable", PartyBookFilter::receivable, {"Ali"}},
                          {"payable", PartyBookFilter::payable, {"Bilal"}}};
    // The notifiers are opened together and kept alive by these pointers, so the same objects can
    // be checked both before and after the balances arrive.
    std::vector<std::unique_ptr<PartyBookNotifier>> opened;
    for (const Book& b : books) {
        opened.push_back(std::make_unique<PartyBookNotifier>(context().scope(), PartyKind::customer));
        opened.back()->setQuery({.filter = b.filter});
    }
    struct Hub {
        QString tab;
        PartyFilterType filter;
        PartySortType sort;
        QStringList names;
    };
    // The first list depends on balances through its filter, the second through its order alone.
    // High amount goes by size without the sign: Bilal's -90 comes before Danish's 0.
    const Hub hubs[] = {{UnifiedPartyList::kCustomers, PartyFilterType::receivable, PartySortType::recent, {"Ali"}},
                        {UnifiedPartyList::kAll, PartyFilterType::all, PartySortType::highAmount, {"Ali", "Bilal", "Danish"}}};
    std::vector<std::unique_ptr<FilteredPartiesNotifier>> lists;
    for (const Hub& h : hubs) {
        // Filter and order are kept per tab outside the list, and they are set before the list is
        // created so that it starts with them.
        partyFilterTypeProvider(context().scope(), h.tab).setState(h.filter);
        partySortTypeProvider(context().scope(), h.tab).setState(h.sort);
        lists.push_back(std::make_unique<FilteredPartiesNotifier>(context().scope(), h.tab));
    }
    for (std::size_t i = 0; i < std::size(books); ++i) {
        SCOPED_TRACE(books[i].what);
        const PartyBookNotifier& book = *opened[i];
        ASSERT_FALSE(book.balancesRead());
        // The unfiltered book can show its three names without knowing a balance. The two others
        // must report loading and list no one, so that an empty list isn't taken for an answer.
        const bool byBalance = books[i].filter != PartyBookFilter::all;
        EXPECT_EQ(book.status(), byBalance ? PartyBookNotifier::Status::loading : PartyBookNotifier::Status::data);
        EXPECT_EQ(names(book).size(), byBalance ? 0 : 3);
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(hubs[i].tab.toStdString());
        // An empty list by itself could mean that no party passes, so awaitsBalances() is what
        // tells waiting apart from that.
        EXPECT_TRUE(lists[i]->awaitsBalances());
        EXPECT_TRUE(lists[i]->state().isEmpty());
    }

    // Waiting on the first book is enough for the rest, because the books and both lists follow
    // one set of balances in the same scope.
    ASSERT_TRUE(test::waitUntil([&] { return opened.front()->balancesRead(); }));
    for (std::size_t i = 0; i < std::size(books); ++i) {
        SCOPED_TRACE(books[i].what);
        EXPECT_EQ(opened[i]->status(), PartyBookNotifier::Status::data);
        EXPECT_EQ(names(*opened[i]), books[i].names);
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(hubs[i].tab.toStdString());
        EXPECT_FALSE(lists[i]->awaitsBalances());
        QStringList listed;
        for (const UnifiedPartyItem& item : lists[i]->state())
            listed << item.name;
        EXPECT_EQ(listed, hubs[i].names);
    }
}

// A list opened before anything else asked for the stores creates them itself, and then follows
// their first load.
using PartyBookColdStartTest = test::AppTest;

// Uses the plain app fixture because the other one's wait would already have created the stores.
// Opening a book must therefore start the loading on its own, for customers and suppliers alike.
TEST_F(PartyBookColdStartTest, OpenedBeforeTheStoresExist)
{
    // Goes offline before the books are opened, so the first load already runs without a
    // connection.
    test::fakeConnectivity().set(false);
    PartyBookNotifier customers(context().scope(), PartyKind::customer);
    PartyBookNotifier suppliers(context().scope(), PartyKind::supplier);
    ASSERT_TRUE(test::waitUntil([&] {
        return customers.status() == PartyBookNotifier::Status::data && suppliers.status() == PartyBookNotifier::Status::data;
    }));
    // Reaching data with no rows shows that an empty store ends the loading state instead of
    // leaving the list waiting.
    EXPECT_TRUE(customers.rows().isEmpty());
}

} // namespace
} // namespace tv
