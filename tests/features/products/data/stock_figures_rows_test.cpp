// The stock book's figures by one aggregate over the file's products: each variation at its own
// price, a product with variations low by what they hold together, a service never low, and
// neither another business's products nor those waiting for deletion counted.
#include "features/products/data/stock_book_rows.h"
#include "features/products/data/stock_figures_rows.h"
#include "features/products/services/stock_book_report.h"

#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "support/money_printer.h"
#include "support/test_app.h"
#include "support/variation_stock_cases.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonObject>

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

// Half a paisa rounds as the stock report rounds each row (Money::times of the amount as it
// reads), not as the double below it: Rs 1 × 1.005 is 100.5 paisas, which a double holds as
// 100.4999….
TEST_F(StockFiguresRowsTest, EachRowIsWorthWhatTheStockReportCountsForIt)
{
    auto file = OfflineDatabase::openFile(home() + "/halves.db");
    struct Case {
        const char* what;
        double price;
        double stock;
        const char* variations;
        qint64 paisas;
    };
    const Case cases[] = {
        {"Rs 1 x 1.005", 1.0, 1.005, nullptr, 101},
        {"a negative stock rounds away from zero", 1.0, -1.005, nullptr, -101},
        {"a price of Rs 1.005 reads as Rs 1.01", 1.005, 2, nullptr, 202},
        {"a variation at its own price", 9.0, 0, R"([{"id": "a", "selling_price": 1, "stock_quantity": 1.005}])", 101},
        {"a variation at the product's price", 1.0, 0, R"([{"id": "a", "stock_quantity": 1.005}, {"id": "b", "stock_quantity": 1.005}])", 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        file->exec("DELETE FROM products");
        file->run("INSERT INTO products (id, business_id, name, selling_price, stock_quantity, low_stock_threshold, variations_json) "
                  "VALUES ('p', 'shop', 'P', ?, ?, 0, ?)",
                  {c.price, c.stock, c.variations ? QVariant(QString::fromUtf8(c.variations)) : QVariant()});
        const std::optional<ProductModel> product = ProductModel::fromJson(
            QJsonObject{{"id", "p"}, {"name", "P"}, {"selling_price", c.price}, {"stock_quantity", c.stock},
                        {"variations_json", c.variations ? QJsonValue(QString::fromUtf8(c.variations)) : QJsonValue()}});
        ASSERT_TRUE(product);
        EXPECT_EQ(stock_book_report::totalsOf({*product}).stockValue, Money::fromPaisas(c.paisas)) << "the report's own rule";
        EXPECT_EQ(stock_figures_rows::of(*file, "shop").value, Money::fromPaisas(c.paisas));
    }
}

// The Low Stock tab's count and its list take a product's stock by one rule, also where the
// record cannot read its variations: each such product is low in both or in neither.
TEST_F(StockFiguresRowsTest, TheLowCountIsWhatTheLowStockListHolds)
{
    auto file = OfflineDatabase::openFile(home() + "/low.db");
    struct Case {
        const char* what;
        double stored;
        const char* variations;
    };
    const Case cases[] = {
        {"a stock written as text", 2, R"([{"id": "a", "name": "Red", "stock_quantity": "7"}])"},
        {"a price written as text", 9, R"([{"id": "a", "name": "Red", "stock_quantity": 1, "selling_price": "cheap"}])"},
        {"a readable and an unreadable one", 2, R"([{"id": "a", "stock_quantity": 1}, {"id": "b", "stock_quantity": "9"}])"},
        {"no JSON at all", 2, "[{oops"},
        {"readable ones", 9, R"([{"id": "a", "stock_quantity": 1}, {"id": "b", "stock_quantity": 2}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        file->exec("DELETE FROM products");
        file->run("INSERT INTO products (id, business_id, name, selling_price, stock_quantity, low_stock_threshold, variations_json) "
                  "VALUES ('p', 'shop', 'P', 10, ?, 5, ?)",
                  {c.stored, QString::fromUtf8(c.variations)});
        StockBookQuery low;
        low.list = StockList::lowStock;
        EXPECT_EQ(stock_figures_rows::of(*file, "shop").lowStock, stock_book_rows::page(*file, "shop", low, 0, 10).total);
    }
}

} // namespace
} // namespace tv
