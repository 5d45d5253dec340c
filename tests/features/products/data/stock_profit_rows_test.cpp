// The profit held in stock by one aggregate over the file's products agrees with the record's
// rule (product_profit::totalStockProfit) product by product and summed, and counts neither
// another business's products nor those waiting for deletion.
#include "features/products/data/stock_profit_rows.h"
#include "features/products/services/product_profit.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/money_printer.h"
#include "support/test_app.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using StockProfitRowsTest = test::AppTest;

// Runs each product through two calculations of the profit held in stock, the aggregate over the
// file and product_profit::totalStockProfit over records, and expects the same fixed amount from
// both. The products are tried one at a time first, so a mismatch names its case, and then all
// together against the running sum, with a deleted row and another shop's row added that must not
// change it.
TEST_F(StockProfitRowsTest, TheFilesTotalIsTheRecordsRuleOverEveryProduct)
{
    auto file = OfflineDatabase::openFile(home() + "/profit.db");
    const auto put = [&](const char* id, const char* business, QVariant selling, QVariant purchase, QVariant stock,
                         const char* status = nullptr) {
        file->run("INSERT INTO products (id, business_id, name, selling_price, purchase_price, stock_quantity, _sync_status) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {id, business, id, selling, purchase, stock, status ? QVariant(status) : QVariant()});
    };
    // A margin below zero counts as nothing: "loses" gives 0, not -20000. A negative stock keeps
    // its sign, so 50 rupees times -3 is -15000 paisas. Missing values count as zero, so "no cost"
    // earns its full price, 40 times 3. "part of a unit" is 19.49 times 2.5, or 48.725 rupees,
    // which rounds up to 4873 paisas.
    const struct {
        const char* id;
        QVariant selling, purchase, stock;
        qint64 heldPaisas;
    } cases[] = {
        {"earns", 250.0, 200.0, 4.0, 20000},
        {"loses", 150.0, 200.0, 4.0, 0},
        {"costs nothing", 30.0, 0.0, 2.0, 6000},
        {"sold below zero", 250.0, 200.0, -3.0, -15000},
        {"a fraction of a rupee", 162.75, 150.0, 1.0, 1275},
        {"part of a unit", 99.99, 80.5, 2.5, 4873},
        {"no prices", QVariant(), QVariant(), 9.0, 0},
        {"no stock", 250.0, 200.0, QVariant(), 0},
        {"no cost", 40.0, QVariant(), 3.0, 12000},
    };
    EXPECT_EQ(stock_profit_rows::held(*file, "shop"), Money{}) << "no products, no profit";
    QList<ProductModel> records;
    Money want;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        file->exec("DELETE FROM products");
        put(c.id, "shop", c.selling, c.purchase, c.stock);
        ProductModel p;
        // An empty QVariant reads as 0.0, which gives the record the same zero that the aggregate
        // must take for a NULL column.
        p.sellingPrice = Money::fromDouble(c.selling.toDouble()).value_or(Money{});
        p.purchasePrice = Money::fromDouble(c.purchase.toDouble()).value_or(Money{});
        p.stockQuantity = c.stock.toDouble();
        EXPECT_EQ(stock_profit_rows::held(*file, "shop"), Money::fromPaisas(c.heldPaisas));
        EXPECT_EQ(product_profit::totalStockProfit({p}), Money::fromPaisas(c.heldPaisas)) << "the record's rule";
        records << p;
        want += Money::fromPaisas(c.heldPaisas);
    }
    file->exec("DELETE FROM products");
    for (const auto& c : cases)
        put(c.id, "shop", c.selling, c.purchase, c.stock);
    // Either of these rows would add 50000 paisas if it were counted; they are left out of both
    // the wanted sum and the records.
    put("gone", "shop", 250.0, 200.0, 10.0, "pending_delete");
    put("elsewhere", "other-shop", 250.0, 200.0, 10.0);
    EXPECT_EQ(stock_profit_rows::held(*file, "shop"), want);
    EXPECT_EQ(product_profit::totalStockProfit(records), want);
}

} // namespace
} // namespace tv
