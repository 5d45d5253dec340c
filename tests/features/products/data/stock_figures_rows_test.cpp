// The stock book's figures by one aggregate over the file's products: each variation at its own
// price, a product with variations low by what they hold together, a service never low, and
// neither another business's products nor those waiting for deletion counted.
#include "features/products/data/stock_figures_rows.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/money_printer.h"
#include "support/test_app.h"
#include "support/variation_stock_cases.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using StockFiguresRowsTest = test::AppTest;

TEST_F(StockFiguresRowsTest, EachProductCountsAsTheStockBookReadsIt)
{
    auto file = OfflineDatabase::openFile(home() + "/figures.db");
    const auto put = [&](const ProductModel& p, const QString& business, const char* itemType = "standard",
                         const char* status = nullptr) {
        file->run("INSERT INTO products (id, business_id, name, selling_price, stock_quantity, low_stock_threshold, variations_json, "
                  "item_type, _sync_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {p.id, business, p.name, p.sellingPrice.toDouble(), p.stockQuantity, p.lowStockThreshold,
                   p.variationsJson ? QVariant(*p.variationsJson) : QVariant(), itemType, status ? QVariant(status) : QVariant()});
    };
    EXPECT_EQ(stock_figures_rows::of(*file, "shop"), StockFigures{}) << "no products, nothing low";
    StockFigures want;
    for (const test::VariationStockCase& c : test::variationStockCases()) {
        SCOPED_TRACE(c.name);
        file->exec("DELETE FROM products");
        put(c.product, "shop");
        EXPECT_EQ(stock_figures_rows::of(*file, "shop"), (StockFigures{c.value, c.low ? 1 : 0}));
    }
    file->exec("DELETE FROM products");
    for (const test::VariationStockCase& c : test::variationStockCases()) {
        put(c.product, "shop");
        want.value += c.value;
        want.lowStock += c.low ? 1 : 0;
    }
    ProductModel service;
    service.id = "repair";
    service.name = "Repair";
    service.sellingPrice = Money::fromPaisas(50050);
    service.stockQuantity = -2;
    put(service, "shop", " Service ");
    want.value += Money::fromPaisas(-100100);
    ProductModel gone = service;
    gone.id = "gone";
    put(gone, "shop", "standard", "pending_delete");
    gone.id = "elsewhere";
    put(gone, "other-shop");
    EXPECT_EQ(stock_figures_rows::of(*file, "shop"), want) << "a service is never low; its value still counts";
}

} // namespace
} // namespace tv
