#include "new_bill_catalog_filter.h"

#include "counter_category_rail.h"

#include "features/products/models/product_model.h"

#include <QtCore/QSet>

namespace tv {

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
