#include "counter_product_filter.h"

#include "features/products/state/product_notifier.h"

namespace tv {

namespace {

bool filedUnder(const ProductModel& product, const QString& category)
{
    if (product.categoryId && *product.categoryId == category)
        return true;
    return product.categoryName && product.categoryName->size() == category.size() &&
           product.categoryName->compare(category, Qt::CaseInsensitive) == 0;
}

} // namespace

bool inCounterCategory(const ProductModel& product, const QString& category)
{
    if (category == kAllCategories)
        return true;
    return filedUnder(product, category) || product.name.contains(category, Qt::CaseInsensitive);
}

QList<int> counterProductPositions(ProductNotifier& store, const QString& query, const QString& category)
{
    QList<int> hits = store.searchProducts(query);
    if (category == kAllCategories)
        return hits;
    // Matched in the store's lower-cased texts, not on the products: a case-blind compare over
    // 100,000 products folds every letter again and reads every product from memory.
    const QString lowered = category.toLower();
    qsizetype kept = 0;
    for (int position : std::as_const(hits))
        if (store.ofCategory(position, category, lowered))
            hits[kept++] = position;
    hits.resize(kept);
    return hits;
}

} // namespace tv
