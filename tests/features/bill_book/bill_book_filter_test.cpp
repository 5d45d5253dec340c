// Which bills the bill book lists: the search over numbers, names, phones (the customer's when
// the bill has none), product names and rounded totals; the status and cashier filters; a
// cashier device's own bills; and the cashier drop-down's items.
#include "features/bill_book/services/bill_book_filter.h"
#include "features/cashiers/services/report_cashier_name.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Makes a bill with just the fields the filter tests need. The paid amount equals the total
// whatever the status, so an unpaid or partial bill is told by its status field alone.
InvoiceModel bookBill(const char* number, double total, std::optional<QString> cashier = std::nullopt,
                      InvoiceStatus status = InvoiceStatus::paid)
{
    InvoiceModel bill;
    bill.id = QStringLiteral("id-") + QLatin1String(number);
    bill.invoiceNumber = QLatin1String(number);
    // The result of fromDouble is dereferenced directly, so a test must pass a total it can
    // convert.
    bill.totalAmount = *Money::fromDouble(total);
    bill.paidAmount = bill.totalAmount;
    bill.cashierName = std::move(cashier);
    bill.status = status;
    return bill;
}

// A negative quantity stands for goods returned, as in the milk line of INV-7.
InvoiceItemModel bookLine(const char* name, double quantity, double price)
{
    InvoiceItemModel line;
    line.productName = QString::fromUtf8(name);
    line.quantity = quantity;
    line.unitPrice = *Money::fromDouble(price);
    return line;
}

// Turns the filter's answer, positions in bills(), into invoice numbers in the same order. The
// positions count only for the list they came from, so call it before the bills are set again.
QStringList numbersOf(const BillBookFilter& filter, const QList<int>& rows)
{
    QStringList out;
    for (int i : rows)
        out.append(filter.bills()[i].invoiceNumber);
    return out;
}

// Five bills of a small shop: Sara's bill by phone only through her customer record, a bill with
// a phone of its own, one where milk was only returned, one of 99.60 and a partly paid one.
class BillBookFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CustomerModel sara;
        sara.id = QStringLiteral("c-sara");
        sara.name = QStringLiteral("Sara Khan");
        sara.phoneNumber = QStringLiteral("03001234567");
        filter.setCustomers({sara});

        InvoiceModel saras = bookBill("INV-12", 500);
        // This bill has no name or phone of its own, so "sara" or her number can reach it only
        // through the customer id.
        saras.customerId = sara.id;
        InvoiceModel other = bookBill("INV-120", 800);
        // The same customer, but with its own name and phone: searches for Sara must pass this
        // bill by.
        other.customerId = sara.id;
        other.partyName = QStringLiteral("Khalid");
        other.partyPhone = QStringLiteral("03219876543");
        InvoiceModel returned = bookBill("INV-7", 300);
        // Tea sold and milk returned on one bill, so a product search has to look at lines of
        // either sign.
        returned.items = QList<InvoiceItemModel>{bookLine("Tea Pack", 2, 250), bookLine("Fresh Milk", -1, 200)};
        InvoiceModel odd = bookBill("INV-8", 99.6);
        InvoiceModel partial = bookBill("INV-9", 1500, std::nullopt, InvoiceStatus::partial);
        InvoiceModel unpaid = bookBill("INV-10", 450, std::nullopt, InvoiceStatus::unpaid);
        filter.setBills({saras, other, returned, odd, partial, unpaid});
    }
    // Runs the filter with the default viewer, which is no cashier device, and leaves the cashier
    // at its default, so only search and status narrow the list.
    QStringList found(const QString& search, BillStatusFilter status = BillStatusFilter::all) const
    {
        BillBookFilters f;
        f.search = search;
        f.status = status;
        return numbersOf(filter, filter.passing(f, {}));
    }
    BillBookFilter filter;
};

TEST_F(BillBookFilterTest, TheSearchFindsNumbersNamesPhonesProductsAndRoundedTotals)
{
    // The order in which setBills received them. Results keep it; a search does not rank its hits.
    const QStringList all{"INV-12", "INV-120", "INV-7", "INV-8", "INV-9", "INV-10"};
    // Spaces around the search and a leading "#" do not count, so "# inv-7" looks for "inv-7" and
    // a lone "#" lists everything. What is left may stand anywhere in a field, which is why
    // "inv-12" also finds INV-120.
    struct Case {
        const char* search;
        QStringList expected;
    } const cases[] = {
        {"", all},
        {"   ", all},
        {"#", all},
        {" # ", all},
        {"#INV-12", {"INV-12", "INV-120"}},
        {"inv-12", {"INV-12", "INV-120"}},
        {"# inv-7", {"INV-7"}},
        // The customer's phone stands in for a bill without one, never for a bill's own.
        {"03001234567", {"INV-12"}},
        {"sara", {"INV-12"}},
        {"KHALID", {"INV-120"}},
        // A product that was only returned still finds its bill.
        {"milk", {"INV-7"}},
        {"tea pack", {"INV-7"}},
        // 99.60 is found as 100, the rounded whole units; not by its paisa.
        {"100", {"INV-8"}},
        {"99.6", {}},
        {"1500", {"INV-9"}},
        // No field runs into the next: the number and the name are apart.
        {"inv-12sara", {}},
        {"nobody", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(QString::fromUtf8(c.search)), c.expected) << "search '" << c.search << "'";
}

// INV-9 is partly paid and so is missing from both the paid and the unpaid list; a returned bill
// is treated the same way.
TEST_F(BillBookFilterTest, AStatusPassesItsOwnBillsAndPartialOnesOnlyUnderAll)
{
    EXPECT_EQ(found({}, BillStatusFilter::paid), (QStringList{"INV-12", "INV-120", "INV-7", "INV-8"}));
    EXPECT_EQ(found({}, BillStatusFilter::unpaid), QStringList{"INV-10"});
    EXPECT_TRUE(found({}, BillStatusFilter::all).contains("INV-9"));
    // "inv-1" alone would find INV-12, INV-120 and INV-10; the status leaves the last one.
    EXPECT_EQ(found("inv-1", BillStatusFilter::unpaid), QStringList{"INV-10"}) << "search and status together";
    EXPECT_TRUE(BillBookFilter::statusPasses(InvoiceStatus::returned, BillStatusFilter::all));
    EXPECT_FALSE(BillBookFilter::statusPasses(InvoiceStatus::returned, BillStatusFilter::paid));
}

TEST_F(BillBookFilterTest, ANewListOrCustomerIsSearchedAfresh)
{
    // Searching once before the changes matters: a search text kept from this call would still
    // hold the old name and fail the checks below.
    ASSERT_EQ(found("sara"), QStringList{"INV-12"});
    CustomerModel renamed;
    renamed.id = QStringLiteral("c-sara");
    renamed.name = QStringLiteral("Sara Bibi");
    // Replaces the customers without touching the bills. INV-12 must be found by the new name
    // through the same customer id.
    filter.setCustomers({renamed});
    EXPECT_EQ(found("bibi"), QStringList{"INV-12"});
    // Replaces the whole list, so none of the earlier numbers may be found any more.
    filter.setBills({bookBill("INV-55", 10)});
    EXPECT_EQ(found("inv"), QStringList{"INV-55"});
    EXPECT_TRUE(found("inv-12").isEmpty());
}

// A search text can be built apart from the filter and handed over later. The generation read
// before building says which bills and customers it was made from, and adoptSearchText takes it
// only if that is still the current one.
TEST_F(BillBookFilterTest, ASearchTextBuiltForAnEarlierListIsNotTaken)
{
    // Read before the text is built and before the customers change, so it marks the older state.
    const quint64 before = filter.generation();
    BillSearchText early = BillBookFilter::searchTextOf(filter.bills(), filter.customers());
    CustomerModel renamed;
    renamed.id = QStringLiteral("c-sara");
    renamed.name = QStringLiteral("Sara Bibi");
    filter.setCustomers({renamed});
    filter.adoptSearchText(std::move(early), before);
    EXPECT_FALSE(filter.hasSearchText()) << "built before the customers changed";
    // With the early text refused, the search still answers from the current customers: "bibi"
    // finds the bill and the old "khan" does not.
    EXPECT_EQ(found("bibi"), QStringList{"INV-12"});
    EXPECT_TRUE(found("khan").isEmpty());

    // Setting the same bills again starts a new generation after the searches above, so the text
    // adopted next is matched against a fresh state.
    filter.setBills(filter.bills());
    filter.adoptSearchText(BillBookFilter::searchTextOf(filter.bills(), filter.customers()), filter.generation());
    EXPECT_TRUE(filter.hasSearchText());
    EXPECT_EQ(found("bibi"), QStringList{"INV-12"}) << "an adopted text answers as a built one";
}

// The label is trimmed and compared whole, in any case. That is why " Follower Device " goes to
// the owner's counter, while "Owner Ali" stays a person and " Bilal " only loses its spaces.
TEST(ReportCashierNameTest, LabelsWithoutAPersonGoUnderTheOwnersCounter)
{
    // The name is optional so that a missing label, an empty one and one of spaces can each be
    // tried.
    struct Case {
        std::optional<QString> name;
        QString expected;
    } const cases[] = {
        {std::nullopt, kOwnerMainCounter},
        {QString(), kOwnerMainCounter},
        {QStringLiteral("   "), kOwnerMainCounter},
        {QStringLiteral("Owner"), kOwnerMainCounter},
        {QStringLiteral("CASHIER"), kOwnerMainCounter},
        {QStringLiteral("pos Cashier"), kOwnerMainCounter},
        {QStringLiteral(" Follower Device "), kOwnerMainCounter},
        {QStringLiteral("main counter"), kOwnerMainCounter},
        {QStringLiteral("Unassigned"), kOwnerMainCounter},
        {QStringLiteral(" Bilal "), QStringLiteral("Bilal")},
        {QStringLiteral("Owner Ali"), QStringLiteral("Owner Ali")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalizeReportCashierName(c.name), c.expected) << c.name.value_or("<none>").toStdString();
}

// Bills of the owner's counter under several labels, of Bilal, and of "COUNTER 2" whose roster
// entry is written " Counter 2 ".
class BillBookCashierTest : public ::testing::Test {
protected:
    // INV-1 to INV-7 all belong to the owner's counter, the first by having no cashier at all.
    // INV-8 and INV-10 spell one counter in two cases, and INV-9 has spaces around its name.
    void SetUp() override
    {
        filter.setBills({bookBill("INV-1", 10), bookBill("INV-2", 10, QStringLiteral("owner")), bookBill("INV-3", 10, QStringLiteral("POS Cashier")),
                         bookBill("INV-4", 10, QStringLiteral("Follower Device")), bookBill("INV-5", 10, QStringLiteral("Main Counter")),
                         bookBill("INV-6", 10, QStringLiteral("unassigned")), bookBill("INV-7", 10, QStringLiteral("Cashier")),
                         bookBill("INV-8", 10, QStringLiteral("COUNTER 2")), bookBill("INV-9", 10, QStringLiteral(" Bilal ")),
                         bookBill("INV-10", 10, QStringLiteral("counter 2"))});
    }
    // Filters by cashier alone. Without a viewer it asks as a device that is not a cashier's.
    QStringList under(const QString& cashier, BillBookViewer viewer = {}) const
    {
        BillBookFilters f;
        f.cashier = cashier;
        return numbersOf(filter, filter.passing(f, viewer));
    }
    BillBookFilter filter;
};

// Both the bill's label and the chosen cashier are matched without regard to case, so "bilal"
// finds the bill labelled " Bilal ". A name no bill carries gives an empty list, not the whole
// one.
TEST_F(BillBookCashierTest, EachCashierListsTheBillsOfItsNormalisedNameInAnyCase)
{
    EXPECT_EQ(under(BillBookFilters::kAllCashiers).size(), 10);
    EXPECT_EQ(under(kOwnerMainCounter), (QStringList{"INV-1", "INV-2", "INV-3", "INV-4", "INV-5", "INV-6", "INV-7"}));
    EXPECT_EQ(under(QStringLiteral("Counter 2")), (QStringList{"INV-8", "INV-10"}));
    EXPECT_EQ(under(QStringLiteral("bilal")), QStringList{"INV-9"});
    EXPECT_TRUE(under(QStringLiteral("Sana")).isEmpty());
}

TEST_F(BillBookCashierTest, ACashierDeviceSeesOnlyItsOwnBillsWhateverTheFilterHolds)
{
    // The device's own name takes the place of the chosen cashier: asking for Bilal from this
    // device still gives the two bills of Counter 2.
    const BillBookViewer counter2{.cashierDevice = true, .deviceName = QStringLiteral("Counter 2")};
    EXPECT_EQ(under(BillBookFilters::kAllCashiers, counter2), (QStringList{"INV-8", "INV-10"}));
    EXPECT_EQ(under(QStringLiteral("Bilal"), counter2), (QStringList{"INV-8", "INV-10"}));
    // With no name to go by, the restriction falls away and so does the chosen cashier: ten bills
    // are listed, not Bilal's one.
    const BillBookViewer unnamed{.cashierDevice = true, .deviceName = QString()};
    EXPECT_EQ(under(QStringLiteral("Bilal"), unnamed).size(), 10) << "a device without a name lists every bill";
}

TEST_F(BillBookCashierTest, TheItemsAreDistinctNamesInTheirFirstPlace)
{
    // The two fixed items come first. The roster's spelling then wins, trimmed, over the "COUNTER
    // 2" and "counter 2" of the bills, blank roster names are skipped, and Bilal, known to both
    // roster and bills, appears once.
    const QStringList items = filter.cashierItems({QStringLiteral(" Counter 2 "), QString(), QStringLiteral("  "), QStringLiteral("Bilal")});
    EXPECT_EQ(items, (QStringList{"All Cashiers", "Owner / Main Counter", "Counter 2", "Bilal"})) << "one item for every spelling";
    // The two fixed items are offered even with no bills and no roster.
    EXPECT_EQ(BillBookFilter().cashierItems({}), (QStringList{"All Cashiers", "Owner / Main Counter"}));
}

TEST_F(BillBookCashierTest, AHeldCashierTheItemsNoLongerOfferListsEveryBill)
{
    // With an empty roster, Bilal is offered only because INV-9 carries his name.
    const QStringList items = filter.cashierItems({});
    EXPECT_EQ(BillBookFilter::shownCashier(QStringLiteral("Bilal"), items), QStringLiteral("Bilal"));
    // The new list has no bill of Bilal's, so his item goes and the held choice falls back to all
    // cashiers. Otherwise the drop-down would hold a name it does not offer.
    filter.setBills({bookBill("INV-11", 10)});
    const QStringList fewer = filter.cashierItems({});
    EXPECT_EQ(BillBookFilter::shownCashier(QStringLiteral("Bilal"), fewer), BillBookFilters::kAllCashiers);
}

// A book too big to work its cashiers out with the list: the drop-down fills in from the
// background's result, a cashier filter works them out when it is asked, and a result made for
// an earlier list is never taken.
TEST(BillBookBigBookTest, ItsCashiersComeFromTheBackgroundOrTheFirstCashierFilter)
{
    QList<InvoiceModel> bills;
    // Running up to and including kCashiersWithTheList makes one bill more than that number, which
    // is enough for setBills to leave the cashiers unworked. Only the bill at position 5 has a
    // cashier; the shared number does not matter, as rows are checked by position.
    for (qsizetype i = 0; i <= BillBookFilter::kCashiersWithTheList; ++i)
        bills.append(bookBill("INV-B", 10, i == 5 ? std::optional(QStringLiteral("Sana")) : std::nullopt));
    BillBookFilter filter;
    filter.setBills(bills);
    EXPECT_FALSE(filter.hasCashiers());
    // Asking for the items so far does not start the work, so Sana is still missing.
    EXPECT_EQ(filter.cashierItemsSoFar({}), (QStringList{"All Cashiers", "Owner / Main Counter"}));

    // Setting even the same bills again moves the generation on, so a result tagged with this
    // earlier value must be refused.
    const quint64 before = filter.generation();
    filter.setBills(bills);
    filter.adoptCashiers(BillBookFilter::cashiersOf(bills), before);
    EXPECT_FALSE(filter.hasCashiers()) << "made for an earlier list";
    filter.adoptCashiers(BillBookFilter::cashiersOf(bills), filter.generation());
    EXPECT_EQ(filter.cashierItemsSoFar({}), (QStringList{"All Cashiers", "Owner / Main Counter", "Sana"}));

    // Drops the adopted cashiers again, so the filter below has to work them out itself.
    filter.setBills(bills);
    BillBookFilters sana;
    sana.cashier = QStringLiteral("Sana");
    EXPECT_EQ(filter.passing(sana, {}), QList<int>{5}) << "worked out when the filter asks";
    EXPECT_EQ(filter.cashierOf(5), QStringLiteral("Sana"));
}

} // namespace
} // namespace tv
