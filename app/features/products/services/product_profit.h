#pragma once
// The profit figures of the stock book's profit tab: per product the profit of one unit, its
// margin on its price, what it sold on bills and the profit held in stock.
#include "core/utils/money.h"
#include "features/products/data/product_sales_rows.h"
#include "features/products/models/product_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct ProductProfit {
    Money unitProfit{};
    // Unit profit as a percentage of the selling price (the margin, not the mark-up on cost);
    // 0 without a purchase or a selling price.
    double marginPercent = 0;
    Money stockProfit{};
    // Sold on bills, net of returns, and what it was sold for.
    double soldQuantity = 0;
    Money soldAmount{};

    static ProductProfit of(const ProductModel& product, const QHash<QString, ProductSale>& sold);
};

namespace product_profit {

// The profit held in stock over the products that earn on each unit; a product sold at or below
// its cost adds nothing, while stock sold below zero of an earning product lowers the total.
Money totalStockProfit(const QList<ProductModel>& products);

// The products whose lower-cased name holds the lower-cased search, in the list's order.
QList<ProductModel> matching(const QList<ProductModel>& products, const QString& search);

// A whole-number figure, cut toward zero and grouped in thousands ("84,250").
QString wholeAmount(Money amount);

} // namespace product_profit

} // namespace tv
