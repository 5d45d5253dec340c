#include "counter_product_filter.h"

#include "features/products/state/product_notifier.h"

namespace tv {

bool inCounterCategory(const ProductModel& product, const QString& category)
{
    if (category == kAllCategories)
        return true;
    if (product.categoryId && *product.categoryId == category)
        return true;
    if (product.categoryName && product.categoryName->compare(category, Qt::CaseInsensitive) == 0)
        return true;
    return product.name.contains(category, Qt::CaseInsensitive);
}

QList<int> counterProductPositions(ProductNotifier& store, const QString& query, const QString& category)
{
    QList<int> hits = store.searchProducts(query);
    if (category == kAllCategories)
        return hits;
    const QList<ProductModel>& products = store.state().list();
    qsizetype kept = 0;
    for (int position : std::as_const(hits))
        if (position >= 0 && position < products.size() && inCounterCategory(products[position], category))
            hits[kept++] = position;
    hits.resize(kept);
    return hits;
}

} // namespace tv
