// The stock item picker's rules: what a quantity and a rate read as, the line total shown, the
// item a choice makes (the rate keeps its paisas), the search and the stock badge.
#include "features/entry_form/services/stock_item_line.h"
#include "support/money_printer.h"
#include "support/variation_stock_cases.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using namespace stock_item_line;

// Feeds the picker's functions the text a user would type and compares what comes back with tables
// of expected values. The product helper builds models in memory, so no database or running app is
// involved. One text pair goes through totalText, readQuantity and itemFor in the same loop, which
// keeps the shown total, the quantity read and the saved item in step. The later tests cover the
// text filled in for a picked price, custom items, the search and the stock levels.
ProductModel product(const char* id, const char* name, double price, double stock = 10, double low = 5)
{
    ProductModel p;
    p.id = QString::fromUtf8(id);
    p.name = QString::fromUtf8(name);
    p.sellingPrice = *Money::fromDouble(price);
    p.stockQuantity = stock;
    p.lowStockThreshold = low;
    return p;
}

TEST(StockItemLine, RateAndQuantityTable)
{
    struct Row {
        const char* what;
        const char* quantity;
        const char* rate;
        const char* total;
        std::optional<qint64> ratePaisas; // none: saving is refused
        double quantityRead;
    };
    // A refused row still has a total to show: a quantity of -1 at 10 gives "Rs -10" but no item.
    // The total is rounded to whole rupees for display while the item keeps the paisas: 2.5 times
    // 99.99 is 249.975, shown as Rs 250, with the rate still 9999 paisas.
    const Row rows[] = {
        {"decimals on both sides", "2.5", "99.99", "Rs 250", 9999, 2.5},
        {"a picked price keeps its paisas", "1", "149.75", "Rs 150", 14975, 1},
        {"grouped total", "2", "500", "Rs 1,000", 50000, 2},
        {"a grouping comma is no number", "1,000", "5", "Rs 0", std::nullopt, 0},
        {"blanks around are fine", " 3 ", " 10 ", "Rs 30", 1000, 3},
        {"words are no number", "two", "10", "Rs 0", std::nullopt, 0},
        {"zero quantity", "0", "10", "Rs 0", std::nullopt, 0},
        {"negative quantity", "-1", "10", "Rs -10", std::nullopt, -1},
        {"zero rate", "1", "0", "Rs 0", std::nullopt, 1},
        {"not a finite number", "inf", "10", "Rs 0", std::nullopt, 0},
        {"half a paisa rounds away from zero", "1", "0.005", "Rs 0", 1, 1},
        {"empty fields", "", "", "Rs 0", std::nullopt, 0},
    };
    const auto rice = product("p1", "Basmati rice 5kg", 149.75);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(totalText(r.quantity, r.rate), QString::fromUtf8(r.total));
        EXPECT_DOUBLE_EQ(readQuantity(r.quantity), r.quantityRead);
        const auto item = itemFor(rice, false, {}, r.quantity, r.rate);
        // Compares presence first, so that neither optional is dereferenced below while empty.
        // Refused rows leave the loop right after this.
        ASSERT_EQ(item.has_value(), r.ratePaisas.has_value());
        if (!item)
            continue;
        EXPECT_EQ(item->rate.paisas(), *r.ratePaisas);
        EXPECT_DOUBLE_EQ(item->quantity, r.quantityRead);
        EXPECT_EQ(item->productId, std::optional<QString>("p1"));
        EXPECT_EQ(item->name, "Basmati rice 5kg");
    }
}

TEST(StockItemLine, PickedPriceFillsTheRateWithItsPaisas)
{
    struct Row {
        double price;
        const char* text;
    };
    // The text drops a trailing zero (149.5, not 149.50) and the whole fraction when it is zero,
    // but a zero inside the fraction has to stay: 149.05 must not turn into 149.5.
    for (const Row r : {Row{149.75, "149.75"}, Row{149.5, "149.5"}, Row{149.05, "149.05"}, Row{500, "500"}, Row{0, "0"}, Row{0.5, "0.5"}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(rateText(*Money::fromDouble(r.price)), QString::fromUtf8(r.text));
        EXPECT_EQ(readRate(rateText(*Money::fromDouble(r.price))), *Money::fromDouble(r.price)) << "what is filled in reads back the same";
    }
}

TEST(StockItemLine, CustomItemsNeedANameAndCarryNoProduct)
{
    const auto rice = product("p1", "Rice", 100);
    EXPECT_FALSE(itemFor(std::nullopt, true, "   ", "2", "500")) << "a name of spaces only";
    const auto custom = itemFor(std::nullopt, true, "  Rice 5kg ", "2", "500");
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->name, "Rice 5kg");
    EXPECT_FALSE(custom->productId);
    EXPECT_EQ(custom->total(), Money::fromRupees(1000));
    // A product and a typed name are given together here, with the custom flag off, so the flag
    // decides which name counts.
    EXPECT_EQ(itemFor(rice, false, "typed but unused", "1", "100")->name, "Rice") << "a product's own name, the field unread";
    EXPECT_FALSE(itemFor(std::nullopt, false, "Typed", "1", "100")) << "no product and not custom: no name";
}

TEST(StockItemLine, SearchAndStockBadge)
{
    const QList<ProductModel> products{product("a", "Basmati rice 5kg", 10), product("b", "Brown Rice", 10), product("c", "Sugar", 10)};
    const auto names = [](const QList<ProductModel>& list) {
        QStringList out;
        for (const auto& p : list)
            out << p.name;
        return out;
    };
    EXPECT_EQ(names(filtered(products, "")).size(), 3);
    // The test lowers the search text itself before the call; the product names keep their
    // capitals and "Brown Rice" still matches.
    EXPECT_EQ(names(filtered(products, QString("RICE").toLower())), (QStringList{"Basmati rice 5kg", "Brown Rice"}));
    // The trailing blank is part of the match: "Basmati rice 5kg" has a blank after "rice", while
    // "Brown Rice" ends there and drops out.
    EXPECT_EQ(names(filtered(products, "rice ")), QStringList{"Basmati rice 5kg"}) << "the search text is not trimmed";

    struct Row {
        double stock;
        double low;
        StockLevel level;
        const char* shown;
    };
    // Covers the edges: stock equal to the threshold is already low, and a threshold of 0 leaves a
    // stock of 3 fine. The shown number is cut towards zero, so -2.5 reads "-2" and 7.9 reads "7".
    for (const Row r : {Row{0, 5, StockLevel::out, "0"}, Row{-2.5, 5, StockLevel::out, "-2"}, Row{5, 5, StockLevel::low, "5"},
                        Row{7.9, 5, StockLevel::fine, "7"}, Row{3, 0, StockLevel::fine, "3"}}) {
        SCOPED_TRACE(r.stock);
        EXPECT_EQ(stockLevel(product("x", "X", 1, r.stock, r.low)), r.level);
        EXPECT_EQ(wholeNumber(r.stock), QString::fromUtf8(r.shown));
    }
    for (const test::VariationStockCase& c : test::variationStockCases()) {
        SCOPED_TRACE(c.name);
        // Out is tested before low, so a product with nothing left counts as out even when its
        // case is marked low as well.
        EXPECT_EQ(stockLevel(c.product), c.stock <= 0 ? StockLevel::out : c.low ? StockLevel::low : StockLevel::fine);
    }
}

} // namespace
} // namespace tv
