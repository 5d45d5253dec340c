/*
 * Works out profit figures from a product's prices, its stock and the sales looked up by its id,
 * and filters products by name.
 */
#include "product_profit.h"

#include <QtCore/QLocale>

namespace tv {

ProductProfit ProductProfit::of(const ProductModel& product, const QHash<QString, ProductSale>& sold)
{
    ProductProfit p;
    p.unitProfit = product.sellingPrice - product.purchasePrice;
    // Needing both prices above zero also keeps a zero out of the divisor. Bought at 80 and sold
    // at 100, the margin is 20 / 100, so 20 percent; sold below cost it is negative.
    if (product.purchasePrice.isPositive() && product.sellingPrice.isPositive())
        p.marginPercent = double(p.unitProfit.paisas()) / double(product.sellingPrice.paisas()) * 100.0;
    p.stockProfit = p.unitProfit.times(product.stockQuantity);
    // A product missing from sold gets a default ProductSale.
    const ProductSale sale = sold.value(product.id);
    p.soldQuantity = sale.quantity;
    p.soldAmount = sale.amount;
    return p;
}

namespace product_profit {

Money totalStockProfit(const QList<ProductModel>& products)
{
    Money total;
    for (const ProductModel& product : products) {
        const Money unit = product.sellingPrice - product.purchasePrice;
        if (unit.isPositive())
            total += unit.times(product.stockQuantity);
    }
    return total;
}

QList<ProductModel> matching(const QList<ProductModel>& products, const QString& search)
{
    // The search is not trimmed, so a space in it counts; an empty one matches every product.
    const QString needle = search.toLower();
    QList<ProductModel> shown;
    for (const ProductModel& product : products)
        if (product.name.toLower().contains(needle))
            shown.append(product);
    return shown;
}

QString wholeAmount(Money amount)
{
    // Integer division cuts toward zero, so -12.75 shows as -12.
    return QLocale(QLocale::English).toString(amount.paisas() / 100);
}

} // namespace product_profit

} // namespace tv
