// A bill as the preview reads it from its route: lines sold and returned apart, the figures in
// paisa, the draft id fixed at opening, and the number forms of its receipt.
#include "features/bill_book/services/bill_preview_input.h"

#include "features/customers/models/customer_model.h"

#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <QtCore/QUuid>

namespace tv {
namespace {

// The page args the router makes of a pushed map, as the screen gets them.
BillPreviewInput routed(const QVariantMap& pushed)
{
    // Declared before the router that is built from it, so it is destroyed after the router.
    RouteMemory memory;
    AppRouter router{appRoutes(memory)};
    // Resolving through the real route table means a key renamed in the table or in fromRoute
    // shows up here, which building the input by hand would hide.
    const RouteResolution r = router.resolve(QStringLiteral("/bill_preview"), pushed);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(r.page.page, "BillPreviewScreen");
    return BillPreviewInput::fromRoute(r.page.args);
}

// The sign of the quantity passes through untouched, so a negative one makes a sold-back line. The
// product id is derived from the name: "Chai" gives "p-Chai", which a later test looks for on the
// returned line.
QVariantMap line(const char* name, double quantity, double rate)
{
    return {{"productId", QStringLiteral("p-") + QString::fromLatin1(name)}, {"name", QString::fromLatin1(name)}, {"quantity", quantity}, {"rate", rate}};
}

// A returned line carries its price under "unitPrice", where a sold line uses "rate".
QVariantMap returned(const char* name, double quantity, double unitPrice)
{
    return {{"productId", QString()}, {"name", QString::fromLatin1(name)}, {"quantity", quantity}, {"unitPrice", unitPrice}};
}

// Rows are filled by position, so a field moved here shifts the expected figures of the whole
// table.
struct FigureCase {
    const char* name;
    QVariantMap pushed;
    // An empty {} in a row is a Money of zero, meaning the figure is expected to be nothing.
    Money subTotal, discountAmt, returnedValue, grandTotal;
    // Counts the sold lines, while unitsQty adds up their quantities: 2 Chai and 1.5 Sugar are 2
    // items and 3.5 units.
    int itemsCount;
    double unitsQty;
    int returnedLines;
};

TEST(BillPreviewFiguresTest, EachBillAddsUpAsItsReceiptShows)
{
    // Three rows worth tracing. 3 at 33.33 is 9999 paisa; 12.5% of that is 1249.875, taken as
    // 1250, which leaves 8749, and with no isDiscountAmount the discount counts as a percent. 100
    // + 30 + 12.50 tax + 7.25 charges is 149.75, so the tax stays an amount even with isTaxAmount
    // false. 100 less a discount of 20 less 150 returned would be -70, and the total stops at
    // zero.
    const FigureCase cases[] = {
        {"a line of nothing sold counts nowhere",
         {{"items", QVariantList{line("Chai", 2, 50), line("Sugar", 0, 99)}}},
         test::rs(100), {}, {}, test::rs(100), 1, 2, 0},
        {"a line sold back becomes a returned line",
         {{"items", QVariantList{line("Chai", 3, 50), line("Chai", -2, 50)}}},
         test::rs(150), {}, test::rs(100), test::rs(50), 1, 3, 1},
        {"given returned lines replace the negative ones",
         {{"items", QVariantList{line("Chai", 3, 50), line("Chai", -2, 50)}}, {"returnedItems", QVariantList{returned("Rusk", 1, 30)}}},
         test::rs(150), {}, test::rs(30), test::rs(120), 1, 3, 1},
        {"an empty returned list leaves the negative lines returned",
         {{"items", QVariantList{line("Chai", 3, 50), line("Chai", -1, 50)}}, {"returnedItems", QVariantList{}}},
         test::rs(150), {}, test::rs(50), test::rs(100), 1, 3, 1},
        {"a percent discount is a share of the subtotal",
         {{"items", QVariantList{line("Chai", 5, 50)}}, {"discount", 10}, {"isDiscountAmount", false}},
         test::rs(250), test::rs(25), {}, test::rs(225), 1, 5, 0},
        {"an amount discount is the amount",
         {{"items", QVariantList{line("Chai", 5, 50)}}, {"discount", 10}, {"isDiscountAmount", true}},
         test::rs(250), test::rs(10), {}, test::rs(240), 1, 5, 0},
        {"a percent is rounded once, half away from zero",
         {{"items", QVariantList{line("Chai", 3, 33.33)}}, {"discount", 12.5}},
         Money::fromPaisas(9999), Money::fromPaisas(1250), {}, Money::fromPaisas(8749), 1, 3, 0},
        {"tax and other charges are added as amounts",
         {{"items", QVariantList{line("Chai", 2, 50), line("Sugar", 1.5, 20)}}, {"tax", 12.5}, {"otherCharges", 7.25}, {"isTaxAmount", false}},
         test::rs(130), {}, {}, Money::fromPaisas(14975), 2, 3.5, 0},
        {"returns beyond the bill leave nothing owed, not less",
         {{"items", QVariantList{line("Chai", 2, 50)}}, {"discount", 20}, {"isDiscountAmount", true},
          {"returnedItems", QVariantList{returned("Chai", 3, 50)}}},
         test::rs(100), test::rs(20), test::rs(150), {}, 1, 2, 1},
        {"a negative discount raises nothing",
         {{"items", QVariantList{line("Chai", 2, 50)}}, {"discount", -30}, {"isDiscountAmount", true}},
         test::rs(100), {}, {}, test::rs(100), 1, 2, 0},
        {"a stored bill without a total shows the computed one",
         {{"items", QVariantList{line("Chai", 2, 50)}}, {"isExistingInvoice", true}, {"invoiceId", "i-1"}, {"total", 0}},
         test::rs(100), {}, {}, test::rs(100), 1, 2, 0},
        {"a stored bill's own total wins over its lines",
         {{"items", QVariantList{line("Chai", 2, 50)}}, {"isExistingInvoice", true}, {"invoiceId", "i-1"}, {"total", 95.5}},
         test::rs(100), {}, {}, Money::fromPaisas(9550), 1, 2, 0},
        {"a new bill's total is always computed",
         {{"items", QVariantList{line("Chai", 2, 50)}}, {"total", 999}},
         test::rs(100), {}, {}, test::rs(100), 1, 2, 0},
        {"a map line without quantity sells one, without rate at nothing",
         {{"items", QVariantList{QVariantMap{{"name", "Chai"}, {"rate", 40}}, QVariantMap{{"name", "Gift"}}}}},
         test::rs(40), {}, {}, test::rs(40), 2, 2, 0},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BillPreviewInput in = routed(c.pushed);
        // The state has to be opened first, because it splits the sold lines from the returned
        // ones and the figures are worked out from that split together with the input.
        const BillPreviewState state = BillPreviewState::opening(in);
        const BillPreviewFigures f = BillPreviewFigures::of(in, state);
        EXPECT_EQ(f.subTotal, c.subTotal);
        EXPECT_EQ(f.discountAmt, c.discountAmt);
        EXPECT_EQ(f.returnedValue, c.returnedValue);
        EXPECT_EQ(f.grandTotal, c.grandTotal);
        EXPECT_EQ(f.totalItemsCount, c.itemsCount);
        // Quantities are doubles and may be fractional, so they are compared with a tolerance; the
        // money figures are compared exactly.
        EXPECT_DOUBLE_EQ(f.totalUnitsQty, c.unitsQty);
        EXPECT_EQ(state.returnedItems.size(), c.returnedLines);
    }
}

TEST(BillPreviewFiguresTest, ANegativeLineReturnsItsSizeAtItsRate)
{
    // The same product is sold and given back in one bill: the two lines are not netted to -1 but
    // end up in separate lists.
    const BillPreviewState state = BillPreviewState::opening(routed({{"items", QVariantList{line("Chai", 1, 50), line("Chai", -2, 50)}}}));
    // Fatal checks, since first() on an empty list would be undefined behaviour.
    ASSERT_EQ(state.currentItems.size(), 1);
    ASSERT_EQ(state.returnedItems.size(), 1);
    EXPECT_EQ(state.returnedItems.first().productId, "p-Chai");
    EXPECT_EQ(state.returnedItems.first().name, "Chai");
    // The sign is dropped and the rate kept, so -2 at 50 becomes 2 at 50, a return worth 100.
    EXPECT_DOUBLE_EQ(state.returnedItems.first().quantity, 2);
    EXPECT_EQ(state.returnedItems.first().unitPrice, test::rs(50));
}

TEST(BillPreviewInputTest, TheRouteIsReadOnceWithItsDefaults)
{
    CustomerModel ali;
    ali.id = QStringLiteral("c-1");
    ali.name = QStringLiteral("Ali");
    // A typed record, where the other tests push maps; both forms have to be readable as a line.
    TransactionItem chai{QStringLiteral("p-1"), QStringLiteral("Chai"), 2, test::rs(50)};
    // The keys left out, such as the bill number, payment method and invoice mode, are the ones
    // whose defaults are checked below.
    const BillPreviewInput in = routed({{"items", QVariantList{QVariant::fromValue(chai), QStringLiteral("junk")}},
                                        {"party", QVariant::fromValue(ali)},
                                        {"paidAmount", 40},
                                        {"returnedItems", QVariantList{returned("Rusk", -2, 15), returned("Tea", 0, 5)}},
                                        {"cashierName", "Asad"}});
    ASSERT_EQ(in.items.size(), 1) << "a record line is read, anything else dropped";
    EXPECT_EQ(in.items.first(), chai);
    EXPECT_EQ(in.billNo, "1");
    EXPECT_EQ(in.paymentMethod, "Cash");
    EXPECT_EQ(in.invoiceMode, "normal");
    EXPECT_EQ(in.party.value<CustomerModel>().name, "Ali");
    EXPECT_EQ(in.paidAmount, test::rs(40));
    // This tests whether the optional holds a value, not whether the amount is zero: a balance of
    // 0 that was given would fail here.
    EXPECT_FALSE(in.remainingBalance) << "absent stays not given";
    EXPECT_FALSE(in.customerId);
    EXPECT_EQ(in.cashierName, "Asad");
    // Must hold before the optional is dereferenced in the checks that follow.
    ASSERT_TRUE(in.returnedItems);
    ASSERT_EQ(in.returnedItems->size(), 1) << "a line of nothing returned is none";
    // Pushed as -2 and read as 2, so a returned line is positive whichever sign it came with; 2 at
    // 15 then amounts to 30.
    EXPECT_DOUBLE_EQ(in.returnedItems->first().quantity, 2);
    EXPECT_EQ(in.returnedItems->first().amount(), test::rs(30));
    // With no "returnedItems" key the list is unset, which lets the negative sold lines supply the
    // returns.
    EXPECT_FALSE(routed({}).returnedItems);
}

TEST(BillPreviewInputTest, TheDraftIdIsFixedWhenThePreviewOpens)
{
    // An id that was given is kept, with the spaces around it trimmed.
    EXPECT_EQ(BillPreviewState::opening(routed({{"invoiceId", "  inv-9  "}})).draftInvoiceId, "inv-9");
    // Only spaces counts as no id, so a new one is made just as when the key is missing.
    const QString first = BillPreviewState::opening(routed({{"invoiceId", "   "}})).draftInvoiceId;
    const QString second = BillPreviewState::opening(routed({})).draftInvoiceId;
    // fromString gives a null id for text that is not a UUID, so this proves the form of the
    // generated id.
    EXPECT_FALSE(QUuid::fromString(first).isNull()) << first.toStdString();
    EXPECT_EQ(QUuid::fromString(first).version(), QUuid::Random);
    EXPECT_NE(first, second) << "each opening of a new bill gets its own id";

    // Without isExistingInvoice the pushed total is ignored: the bill is unsaved and its saved
    // total stays zero despite the 80.
    const BillPreviewState fresh = BillPreviewState::opening(routed({{"total", 80}}));
    EXPECT_FALSE(fresh.isSaved);
    EXPECT_TRUE(fresh.savedGrandTotal.isZero());
    const BillPreviewState stored = BillPreviewState::opening(routed({{"isExistingInvoice", true}, {"invoiceId", "i-4"}, {"total", 80}}));
    EXPECT_TRUE(stored.isSaved);
    EXPECT_EQ(stored.savedInvoiceId, "i-4");
    EXPECT_EQ(stored.savedGrandTotal, test::rs(80));
}

TEST(BillPreviewInputTest, NumbersAndLabelsReadAsOnTheReceipt)
{
    // Whole values print without decimals and others with exactly two, so 2.5 gains a zero and
    // 0.333 is cut to "0.33".
    const std::pair<double, const char*> numbers[] = {{3, "3"}, {2.5, "2.50"}, {0, "0"}, {0.333, "0.33"}, {1250000, "1250000"}, {-2, "-2"}};
    for (const auto& [value, text] : numbers)
        EXPECT_EQ(billShortNumber(value), text) << value;
    // Money follows the same rule from its paisa: 25050 keeps its last zero as "250.50", and 5
    // gets its leading zeros.
    const std::pair<Money, const char*> amounts[] = {{test::rs(450), "450"}, {Money::fromPaisas(25050), "250.50"}, {Money::fromPaisas(5), "0.05"}};
    for (const auto& [value, text] : amounts)
        EXPECT_EQ(billShortNumber(value), text) << value.paisas();

    BillPreviewInput in;
    in.discount = 12.75;
    // The label shows the whole part only: 12.75 prints as 12, not 13. The discount itself is
    // still worked out from the full percent.
    EXPECT_EQ(billDiscountLabel(in), "Discount (12%):");
    in.discountIsAmount = true;
    EXPECT_EQ(billDiscountLabel(in), "Discount:");

    struct NumberCase {
        const char* billNo;
        const char* title;
        const char* row;
    };
    // Title and row differ on "Bill 7": the title still puts "Bill # " in front, while the row
    // leaves it as it is. A text that already starts with "Bill # " is not prefixed twice by
    // either.
    const NumberCase bills[] = {{"INV-12345", "Bill # INV-12345", "Bill # INV-12345"},
                                {"Bill # 7", "Bill # 7", "Bill # 7"},
                                {"Bill 7", "Bill # Bill 7", "Bill 7"}};
    for (const NumberCase& c : bills) {
        EXPECT_EQ(billTitleText(c.billNo), c.title);
        EXPECT_EQ(billRowText(c.billNo), c.row);
    }
}

} // namespace
} // namespace tv
