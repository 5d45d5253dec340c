#include "stock_book_filter.h"

#include <cmath>

namespace tv::stock_book {

bool matchesSearch(const ProductModel& product, const QString& search)
{
    const QString q = search.trimmed().toLower();
    if (q.isEmpty())
        return true;
    if (product.name.toLower().contains(q))
        return true;
    for (const std::optional<QString>* text : {&product.alternativeName, &product.barcode, &product.sku, &product.brandName,
                                                &product.rackLocation, &product.categoryName})
        if (*text && (*text)->toLower().contains(q))
            return true;
    return false;
}

QList<ProductModel> filtered(const QList<ProductModel>& products, StockBookTab tab, const StockBookFilter& filter, const QDateTime& now)
{
    QList<ProductModel> shown;
    for (const ProductModel& p : products) {
        if (filter.category && p.categoryName != filter.category)
            continue;
        if (!matchesSearch(p, filter.search))
            continue;
        if (tab == StockBookTab::lowStock) {
            const bool low = filter.threshold ? p.stockQuantity <= *filter.threshold : p.isLowStock();
            if (!low)
                continue;
        }
        if (tab == StockBookTab::expiring && !p.isExpired(now) && !p.isExpiringSoon(now))
            continue;
        shown.append(p);
    }
    return shown;
}

QString quantityText(double quantity)
{
    if (std::isfinite(quantity) && quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'f', 2);
}

} // namespace tv::stock_book
