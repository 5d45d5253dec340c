// The bill's three adjustments: the one rounding rule both the basket and a bill written by hand
// use, and the values a cashier may not type.
#include "features/pos/models/bill_adjustments.h"

#include "support/money_printer.h"

#include <gtest/gtest.h>

#include <limits>

namespace tv {
namespace {

// Checks how a bill's discount, tax and other charges turn into money, and which typed values are
// refused. Each row of the first test builds the adjustments, asks for the three figures and the
// total separately on one items amount, and compares them with rupees worked out by hand. The
// items amount is passed to every call, since the adjustments hold just the values and their
// percent-or-amount flags. The second test runs the refusal rule by itself, without a bill.
Money adjRs(double amount)
{
    return Money::fromDouble(amount).value();
}

TEST(BillAdjustments, EachPercentageIsRoundedOnceAndTheTotalIsTheirExactSum)
{
    struct Case {
        const char* name;
        BillAdjustments adj;
        double items;
        double discount, tax, other, total;
    };
    // With 1000 in items, 10 % off leaves 900 and the tax is 16 % of that, 144, while the 5 % of
    // other charges is taken on the full 1000, 50. A flag left out means an amount: 30 in charges
    // stays 30 and does not become 300.
    const Case cases[] = {
        {"all percent", {.discount = 10, .isDiscountAmount = false, .tax = 16, .isTaxAmount = false, .otherCharges = 5, .isOtherChargesAmount = false},
         1000, 100, 144, 50, 1094},
        // 12.5 % of 333.33 is 41.66625: rounded once to 41.67; tax 17 % of 291.66 is 49.5822 → 49.58.
        {"fractions", {.discount = 12.5, .isDiscountAmount = false, .tax = 17, .isTaxAmount = false}, 333.33, 41.67, 49.58, 0, 341.24},
        // A discount beyond the items gives only what takes the total to 0, so the bill adds up.
        {"discount above the items", {.discount = 1200, .isDiscountAmount = true, .tax = 10, .isTaxAmount = false}, 1000, 1000, 0, 0, 0},
        {"discount above the items and charges", {.discount = 1200, .isDiscountAmount = true, .tax = 18, .otherCharges = 30}, 1000, 1048, 18, 30, 0},
        {"discount within the items and charges", {.discount = 1020, .isDiscountAmount = true, .otherCharges = 30}, 1000, 1020, 0, 30, 10},
        {"nothing below 0 counts", {.discount = -5, .isDiscountAmount = false, .tax = -1, .otherCharges = 0}, 500, 0, 0, 0, 500},
        {"amounts", {.discount = 50, .isDiscountAmount = true, .tax = 18, .isTaxAmount = true, .otherCharges = 30}, 0, 48, 18, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Money items = adjRs(c.items);
        EXPECT_EQ(c.adj.discountAmount(items), adjRs(c.discount));
        EXPECT_EQ(c.adj.taxAmount(items), adjRs(c.tax));
        EXPECT_EQ(c.adj.otherChargesAmount(items), adjRs(c.other));
        EXPECT_EQ(c.adj.grandTotal(items), adjRs(c.total));
        // Holds only if the discount figure itself is capped: 1000 - 1048 + 18 + 30 is 0, where
        // the typed 1200 would leave -152.
        EXPECT_EQ(items - c.adj.discountAmount(items) + c.adj.taxAmount(items) + c.adj.otherChargesAmount(items), c.adj.grandTotal(items))
            << "the figures add up to the total";
    }
}

TEST(BillAdjustments, RefusesNegativeValuesPercentagesAbove100AndWhatIsNoNumber)
{
    struct Case {
        double value;
        bool isAmount;
        bool refused;
    };
    // 100 itself is a valid percentage, and that limit does not apply to amounts, though 1e18 is
    // too large even for one. NaN compares false with any bound, so plain < and > tests alone
    // would let it through.
    const Case cases[] = {
        {0, false, false},      {100, false, false}, {100.01, false, true}, {-0.5, false, true},
        {5000, true, false},    {-1, true, true},    {1e18, true, true},    {std::numeric_limits<double>::quiet_NaN(), true, true},
        {250, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.isAmount ? " as an amount" : " %"));
        EXPECT_EQ(BillAdjustments::refusal(c.value, c.isAmount).has_value(), c.refused);
    }
    EXPECT_EQ(BillAdjustments::refusal(150, false).value(), QStringLiteral("A percentage can't be above 100"));
}

} // namespace
} // namespace tv
