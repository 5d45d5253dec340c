#pragma once
// Products with and without variations, each with the stock, low-stock flag and stock figures
// every screen must show for it.
#include "features/products/models/product_model.h"
#include "support/money_printer.h"

#include <QtCore/QList>

namespace tv::test {

struct VariationStockCase {
    const char* name;
    ProductModel product;
    double stock;
    bool low;
    Money value;
    Money profit;
};

// Each sells at Rs 120 and is bought at Rs 80 unless a variation has prices of its own; the
// threshold is 5. The stored figure of a product with variations is stale on purpose.
inline QList<VariationStockCase> variationStockCases()
{
    const auto product = [](const char* id, double stored, const char* variations) {
        ProductModel p;
        p.id = QString::fromLatin1(id);
        p.name = QString::fromLatin1(id);
        p.sellingPrice = rs(120);
        p.purchasePrice = rs(80);
        p.stockQuantity = stored;
        p.lowStockThreshold = 5;
        if (variations)
            p.variationsJson = QString::fromUtf8(variations);
        return p;
    };
    return {
        {"no variations", product("Plain", 12, nullptr), 12, false, rs(1440), rs(480)},
        // Large has no prices of its own and takes the product's.
        {"variations 20 + 10",
         product("Shirt", 0,
                 R"([{"id": "s", "name": "Small", "selling_price": 100, "purchase_price": 70, "stock_quantity": 20},
                     {"id": "l", "name": "Large", "stock_quantity": 10}])"),
         30, false, rs(3200), rs(1000)},
        {"every variation at 0",
         product("Cap", 7, R"([{"id": "a", "name": "Red", "stock_quantity": 0}, {"id": "b", "name": "Blue", "stock_quantity": 0}])"), 0,
         true, rs(0), rs(0)},
        // The product's sum decides, not its smallest variation.
        {"one variation below the limit",
         product("Sock", 0, R"([{"id": "a", "name": "Red", "stock_quantity": 20}, {"id": "b", "name": "Blue", "stock_quantity": 2}])"),
         22, false, rs(2640), rs(880)},
        {"variations summing to the limit",
         product("Belt", 40, R"([{"id": "a", "name": "Red", "stock_quantity": 2.5}, {"id": "b", "name": "Blue", "stock_quantity": 2.5}])"),
         5, true, rs(600), rs(200)},
    };
}

} // namespace tv::test
