#include "new_bill_catalog_filter.h"

#include "counter_category_rail.h"

#include "features/products/state/product_notifier.h"

#include <QtCore/QSet>

namespace tv {

bool inNewBillCategory(const ProductModel& product, const QString& category)
{
    if (category == kNewBillAllCategories)
        return true;
    if (product.categoryId && *product.categoryId == category)
        return true;
    return product.categoryName && product.categoryName->compare(category, Qt::CaseInsensitive) == 0;
}

QList<int> newBillCatalogPositions(ProductNotifier& store, const QString& query, const QString& category)
{
    QList<int> hits = store.searchProducts(query);
    if (category == kNewBillAllCategories)
        return hits;
    const QList<ProductModel>& products = store.state().products;
    QList<int> shown;
    shown.reserve(hits.size());
    for (int position : hits)
        if (position >= 0 && position < products.size() && inNewBillCategory(products[position], category))
            shown.append(position);
    return shown;
}

QStringList newBillCategoryNames(const QStringList& billCategories, const QList<ItemAttributeModel>& attributes,
                                 const QList<ProductModel>& products)
{
    QStringList named = billCategories;
    QSet<QString> seen;
    for (const ProductModel& p : products) {
        if (!p.categoryName)
            continue;
        const QString name = p.categoryName->trimmed();
        if (!name.isEmpty() && !seen.contains(name)) {
            seen.insert(name);
            named.append(name);
        }
    }
    // The counter's rail makes the same union of its categories and the catalogue's.
    return counterRailNames(named, attributes);
}

} // namespace tv
