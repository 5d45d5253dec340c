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
    // Told from the store's lower-cased texts, not from the products: a case-blind compare over
    // 100,000 products folds every letter again and reads every product from memory.
    return store.ofCategory(std::move(hits), category);
}

} // namespace tv
