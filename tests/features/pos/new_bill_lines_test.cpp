// How a product gets onto a bill written by hand: the variation in the line's name, the rate of
// the tier, one line per product and name keeping its first rate, and the stock limit (an empty
// stock refuses while negative stock is not allowed; a service is never limited).
#include "features/pos/services/new_bill_lines.h"

#include "features/pos/models/pos_settings_model.h"
#include "features/products/models/product_model.h"
#include "features/products/models/product_variation.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Checks how a product, or one of its variations, is added to the lines of a bill.
// addProductToBill leaves the list as it is and returns the change to make: the outcome, the line,
// the index to replace, the beep and, on a refusal, the stock left. The helper applied carries
// that change out, and its result must go into the next call, or a second addition would not find
// the first line. The builders supply a product at 160 retail and 150 wholesale.
ProductModel sugar(double stock, ItemType type = ItemType::standard)
{
    ProductModel p;
    p.id = QStringLiteral("p-sugar");
    p.name = QStringLiteral("Sugar 1kg");
    p.sellingPrice = Money::fromRupees(160);
    p.wholesalePrice = Money::fromRupees(150);
    p.stockQuantity = stock;
    p.itemType = type;
    return p;
}

// The name doubles as the id, so two variations need different names to be distinct. A wholesale
// price left at its default counts as none, and the rate then falls back to the selling price.
ProductVariation variation(const char* name, double stock, Money selling, Money wholesale = {})
{
    ProductVariation v;
    v.id = QString::fromUtf8(name);
    v.name = QString::fromUtf8(name);
    v.sellingPrice = selling;
    v.wholesalePrice = wholesale;
    v.stockQuantity = stock;
    return v;
}

PosSettingsModel settings(bool allowNegative, bool beep = true)
{
    PosSettingsModel s;
    s.allowNegativeStock = allowNegative;
    s.enableSoundBeep = beep;
    return s;
}

// The lines after the addition, as the screen applies it.
QList<TransactionItem> applied(QList<TransactionItem> items, const NewBillAddition& a)
{
    // A refusal changes nothing, even though it carries a named line for the message.
    if (a.outcome != NewBillAddition::Outcome::added)
        return items;
    // An index of -1 means a new line. Otherwise the returned line replaces the old one whole,
    // with the quantities already added together, so adding them again here would count twice.
    if (a.index >= 0)
        items[a.index] = a.line;
    else
        items.append(a.line);
    return items;
}

TEST(NewBillLines, AVariationIsNamedInParenthesesAndPricedByItsOwnTier)
{
    // Only the name changes, so the shirt keeps the prices 160 and 150. Both differ from the
    // variations' prices, which makes it visible where a rate came from.
    const ProductModel shirt = [] {
        ProductModel p = sugar(10);
        p.name = QStringLiteral("Shirt");
        return p;
    }();
    const ProductVariation red = variation("Red XL", 5, Money::fromRupees(900), Money::fromRupees(800));
    // No wholesale price is given, so the wholesale tier uses this variation's own 950 and not the
    // product's wholesale 150.
    const ProductVariation blue = variation("Blue", 5, Money::fromRupees(950));
    EXPECT_EQ(newBillLineName(shirt, &red), "Shirt (Red XL)");
    EXPECT_EQ(newBillLineName(shirt, nullptr), "Shirt");

    struct Case {
        const char* name;
        const ProductVariation* variation;
        const char* tier;
        Money rate;
    } cases[] = {
        {"product retail", nullptr, "retail", Money::fromRupees(160)},
        {"product wholesale", nullptr, "wholesale", Money::fromRupees(150)},
        {"variation retail", &red, "retail", Money::fromRupees(900)},
        {"variation wholesale", &red, "wholesale", Money::fromRupees(800)},
        {"variation without a wholesale price", &blue, "wholesale", Money::fromRupees(950)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(newBillLineRate(shirt, c.variation, QString::fromUtf8(c.tier)), c.rate) << c.name;
}

TEST(NewBillLines, TheSameProductTwiceIsOneLineAtTheFirstRate)
{
    const ProductModel p = sugar(10);
    QList<TransactionItem> items;
    NewBillAddition a = addProductToBill(items, p, nullptr, 1, QStringLiteral("retail"), settings(false));
    ASSERT_EQ(a.outcome, NewBillAddition::Outcome::added);
    EXPECT_EQ(a.index, -1);
    EXPECT_TRUE(a.beep);
    items = applied(items, a);

    // The tier is now wholesale at 150, but the line already on the bill is matched: its quantity
    // becomes 1 + 1 = 2 and its rate stays 160.
    a = addProductToBill(items, p, nullptr, 1, QStringLiteral("wholesale"), settings(false, false));
    ASSERT_EQ(a.outcome, NewBillAddition::Outcome::added);
    EXPECT_EQ(a.index, 0);
    EXPECT_FALSE(a.beep) << "the sound is off";
    items = applied(items, a);
    ASSERT_EQ(items.size(), 1);
    EXPECT_DOUBLE_EQ(items[0].quantity, 2);
    EXPECT_EQ(items[0].rate, Money::fromRupees(160)) << "the line keeps its first rate across the tier switch";
    EXPECT_EQ(items[0].productId, p.id);
}

TEST(NewBillLines, TwoVariationsAreTwoLinesOfTheOneProduct)
{
    // The product's stock is 0 and negative stock is not allowed, so both additions would be
    // refused if the product's figure were used.
    const ProductModel p = sugar(0);
    const ProductVariation small = variation("500g", 4, Money::fromRupees(85));
    const ProductVariation big = variation("5kg", 4, Money::fromRupees(790));
    QList<TransactionItem> items;
    items = applied(items, addProductToBill(items, p, &small, 2, QStringLiteral("retail"), settings(false)));
    items = applied(items, addProductToBill(items, p, &big, 1, QStringLiteral("retail"), settings(false)));
    ASSERT_EQ(items.size(), 2) << "each variation is held to its own stock, not the product's empty one";
    EXPECT_EQ(items[0].name, "Sugar 1kg (500g)");
    EXPECT_EQ(items[1].name, "Sugar 1kg (5kg)");
    // Both lines carry the same product id, so the match has to include the name. By id alone the
    // 5kg pack would raise the quantity of the 500g line.
    EXPECT_EQ(items[0].productId, p.id);
    EXPECT_EQ(items[1].productId, p.id);
}

TEST(NewBillLines, TheStockLimit)
{
    // The quantity already on the bill counts too: 2 + 1 = 3 is over a stock of 2. What is
    // reported as left is the whole stock of 2, not the 0 still free. It is cut to whole units and
    // does not go below 0, so 2.7 gives 2 and -3 gives 0.
    struct Case {
        const char* name;
        double stock;
        ItemType type;
        bool allowNegative;
        double onBill;
        double quantity;
        bool added;
        double stockLeft;
    } cases[] = {
        {"within the stock", 2, ItemType::standard, false, 0, 2, true, 0},
        {"beyond the stock", 2, ItemType::standard, false, 0, 3, false, 2},
        {"beyond with the line already on the bill", 2, ItemType::standard, false, 2, 1, false, 2},
        {"an empty stock", 0, ItemType::standard, false, 0, 1, false, 0},
        {"an overdrawn stock", -3, ItemType::standard, false, 0, 1, false, 0},
        {"a fraction cut off", 2.7, ItemType::standard, false, 0, 3, false, 2},
        {"negative stock allowed", 0, ItemType::standard, true, 0, 5, true, 0},
        {"a service", 0, ItemType::service, false, 0, 50, true, 0},
    };
    for (const Case& c : cases) {
        const ProductModel p = sugar(c.stock, c.type);
        QList<TransactionItem> items;
        // The line needs the product's own id and plain name to be found as the same line.
        if (c.onBill > 0)
            items.append(TransactionItem{p.id, p.name, c.onBill, Money::fromRupees(160)});
        const NewBillAddition a = addProductToBill(items, p, nullptr, c.quantity, QStringLiteral("retail"), settings(c.allowNegative));
        EXPECT_EQ(a.outcome == NewBillAddition::Outcome::added, c.added) << c.name;
        // The stock left is compared only for refused rows, so the 0 in the other rows is not
        // checked.
        if (!c.added) {
            EXPECT_DOUBLE_EQ(a.stockLeft, c.stockLeft) << c.name;
            EXPECT_EQ(a.line.name, p.name) << c.name;
            EXPECT_FALSE(a.beep) << c.name;
        }
    }
    EXPECT_EQ(newBillStockLimitText(QStringLiteral("Sugar 1kg"), 2), "Stock limit reached for Sugar 1kg (2 in stock)");
}

TEST(NewBillLines, AnEmptyVariationIsRefusedByItsOwnStock)
{
    // The product's 100 in stock does not help: with a variation given, its own stock of 0
    // decides.
    const ProductModel p = sugar(100);
    const ProductVariation empty = variation("Red", 0, Money::fromRupees(90));
    const NewBillAddition a = addProductToBill({}, p, &empty, 1, QStringLiteral("retail"), settings(false));
    EXPECT_EQ(a.outcome, NewBillAddition::Outcome::stockLimit);
    // The line is named on a refusal too, because the message needs the full name with the
    // variation in it.
    EXPECT_EQ(a.line.name, "Sugar 1kg (Red)");
    EXPECT_EQ(newBillStockLimitText(a.line.name, a.stockLeft), "Stock limit reached for Sugar 1kg (Red) (0 in stock)");
}

} // namespace
} // namespace tv
