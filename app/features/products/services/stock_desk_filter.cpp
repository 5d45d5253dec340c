#include "stock_desk_filter.h"

#include "features/products/services/stock_book_filter.h"

namespace tv::stock_desk {

bool matchesSearch(const ProductModel& product, const QString& search)
{
    if (stock_book::matchesSearch(product, search))
        return true;
    const QString q = search.trimmed().toLower();
    return product.subCategoryName && product.subCategoryName->toLower().contains(q);
}

QList<ProductModel> listed(const QList<ProductModel>& products, const QString& search, Tab tab)
{
    QList<ProductModel> shown;
    for (const ProductModel& p : products) {
        if (!matchesSearch(p, search))
            continue;
        if (tab == Tab::lowStock && !(p.stockQuantity <= p.lowStockThreshold))
            continue;
        shown.append(p);
    }
    return shown;
}

QList<StockMovement> history(const QList<StockMovement>& movements, const QString& productId, const QString& search)
{
    const QString q = search.trimmed().toLower();
    QList<StockMovement> rows;
    for (const StockMovement& m : movements) {
        if (m.productId != productId)
            continue;
        if (!q.isEmpty() && !(m.notes && m.notes->toLower().contains(q)) && !toText(m.referenceType).toLower().contains(q))
            continue;
        rows.append(m);
    }
    return rows;
}

} // namespace tv::stock_desk
