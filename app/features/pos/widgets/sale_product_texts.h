#pragma once
// What a product's tile and its compact-list row say at the counter: the basket mark, the price
// and the stock, worded the one way both views share.
#include <QtCore/QString>

namespace tv {

struct ProductModel;

// 3 → "3", 1.25 → "1.25", 1.5 → "1.50": whole numbers bare, others with two decimals.
QString counterShortForm(double value);
// The shortest text that reads back to the number, always with a fraction: 1 → "1.0", 2.5 → "2.5".
QString counterPlainDecimal(double value);

struct SaleTileTexts {
    QString mark;   // "x1.0" while the basket holds the product, else empty
    QString price;  // "Rs 149": the fraction cut off
    QString stock;  // "12 Pcs", empty at a stock of 0 or below
    QString button; // "ADD TO CART", or "ADDED (1)"
};
// inBasket: the basket's quantity of the product; symbol: the currency's; tier: the basket's.
SaleTileTexts saleTileTexts(const ProductModel& product, double inBasket, const QString& symbol, const QString& tier);

struct SaleRowTexts {
    QString title;    // the name, and " x1" while the basket holds the product
    QString subtitle; // "Rs150/Pcs • SKU-1 • Rack:A2 • Stk: 0"
};
SaleRowTexts saleRowTexts(const ProductModel& product, double inBasket, const QString& symbol, const QString& tier, bool showUrduNames);

} // namespace tv
