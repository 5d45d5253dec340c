// The profit figures per product of the stock book's profit tab.
#include "features/products/services/product_profit.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Both prices are in paisas, the selling price first. They have the same type, so swapping them
// compiles and turns a profit into a loss.
ProductModel product(const char* id, const char* name, qint64 sellPaisas, qint64 buyPaisas, double stock)
{
    ProductModel p;
    p.id = QString::fromUtf8(id);
    p.name = QString::fromUtf8(name);
    p.sellingPrice = Money::fromPaisas(sellPaisas);
    p.purchasePrice = Money::fromPaisas(buyPaisas);
    p.stockQuantity = stock;
    return p;
}

// What the bills sold, as the books' aggregate gives it: rice less a return, sugar in half kilos.
QHash<QString, ProductSale> soldOnBills()
{
    // Each entry is a quantity and an amount, by product id. The sugar amount is not quantity
    // times price: 2.5 * 16275 is 40687.5, while the bills give 40690. So the sold amount must be
    // taken from here and not worked out again.
    return {{QStringLiteral("rice"), {14, Money::fromPaisas(350000)}}, {QStringLiteral("sugar"), {2.5, Money::fromPaisas(40690)}}};
}

// The unit profit is price less cost, the stock profit that times the stock, and the sales are
// looked up by product id. A product the bills do not know has sold 0 for 0.
TEST(ProductProfitTest, FiguresPerProduct)
{
    const QHash<QString, ProductSale> sold = soldOnBills();
    struct Case {
        const char* what;
        ProductModel product;
        qint64 unitProfit;
        double margin;
        qint64 stockProfit;
        double sold;
        qint64 soldAmount;
    };
    // For sugar that is 16275 - 15000 = 1275 a unit and 2550 for two. Without a purchase price the
    // whole price is profit but the margin is given as 0, not 100. Without a selling price it is 0
    // too, as there is nothing to divide by. A stock of -3 at 5000 each counts as -15000.
    const Case cases[] = {
        // The margin is the profit's share of the price: 50 on 250 is 20%, not the 25% mark-up.
        {"earning, sold less a return", product("rice", "Basmati Rice", 25000, 20000, 4), 5000, 20.0, 20000, 14, 350000},
        {"fractional sale and profit", product("sugar", "Sugar", 16275, 15000, 2), 1275, 1275.0 / 16275 * 100, 2550, 2.5, 40690},
        {"never sold", product("ghee", "Ghee", 50000, 40000, 1), 10000, 20.0, 10000, 0, 0},
        {"sold at a loss", product("oil", "Oil", 15000, 20000, 4), -5000, -5000.0 / 15000 * 100, -20000, 0, 0},
        {"no purchase price", product("bag", "Bag", 3000, 0, 2), 3000, 0.0, 6000, 0, 0},
        {"given away", product("gift", "Gift", 0, 2000, 1), -2000, 0.0, -2000, 0, 0},
        {"stock below zero", product("tea", "Tea", 25000, 20000, -3), 5000, 20.0, -15000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProductProfit p = ProductProfit::of(c.product, sold);
        EXPECT_EQ(p.unitProfit.paisas(), c.unitProfit);
        EXPECT_DOUBLE_EQ(p.marginPercent, c.margin);
        EXPECT_EQ(p.stockProfit.paisas(), c.stockProfit);
        EXPECT_DOUBLE_EQ(p.soldQuantity, c.sold);
        EXPECT_EQ(p.soldAmount.paisas(), c.soldAmount);
    }
}

// What decides is the profit per unit, not the sign of the stock profit: tea earns 50 a piece, so
// its -150 is counted, while oil's loss is left out. That makes 20000 - 15000 = 5000 paisas; with
// oil it would be -15000.
TEST(ProductProfitTest, TotalCountsOnlyEarningProductsIncludingStockBelowZero)
{
    const QList<ProductModel> products{
        product("rice", "Basmati Rice", 25000, 20000, 4),   // +200
        product("oil", "Oil", 15000, 20000, 4),             // loss: nothing
        product("flat", "Flat", 10000, 10000, 9),           // no profit: nothing
        product("tea", "Tea", 25000, 20000, -3),            // -150
    };
    EXPECT_EQ(product_profit::totalStockProfit(products).paisas(), 5000);
    EXPECT_EQ(product_profit::totalStockProfit({}).paisas(), 0);
}

// Cutting is not rounding: 84250.99 shows as 84,250, and -12.75 as -12 where rounding down would
// give -13. An amount of less than one rupee below zero shows as "0", without a minus sign.
TEST(ProductProfitTest, WholeAmountsAreCutTowardZeroAndGrouped)
{
    const struct {
        qint64 paisas;
        const char* shown;
    } cases[] = {{1275, "12"}, {-1275, "-12"}, {8425099, "84,250"}, {0, "0"}, {-99, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(product_profit::wholeAmount(Money::fromPaisas(c.paisas)), QString::fromLatin1(c.shown)) << c.paisas;
}

// The text may stand anywhere in the name, as with "RICE" in "Basmati Rice". An empty search finds
// every product.
TEST(ProductProfitTest, SearchMatchesNamesIgnoringCaseAndKeepsOrder)
{
    const QList<ProductModel> products{product("a", "Basmati Rice", 0, 0, 0), product("b", "Sugar", 0, 0, 0),
                                       product("c", "rice flour", 0, 0, 0)};
    // Comparing ids checks which products were found and their order at once.
    auto ids = [](const QList<ProductModel>& list) {
        QStringList out;
        for (const ProductModel& p : list)
            out << p.id;
        return out;
    };
    // The list needs its own parentheses, since the macro would take the comma between the braces
    // for the end of an argument.
    EXPECT_EQ(ids(product_profit::matching(products, QStringLiteral("RICE"))), (QStringList{"a", "c"}));
    EXPECT_EQ(ids(product_profit::matching(products, QString())), (QStringList{"a", "b", "c"}));
    // The search is not trimmed: a trailing space must be in the name.
    EXPECT_EQ(ids(product_profit::matching(products, QStringLiteral("rice "))), (QStringList{"c"}));
    EXPECT_TRUE(product_profit::matching(products, QStringLiteral("ghee")).isEmpty());
}

} // namespace
} // namespace tv
