#include "new_bill_catalog_filter.h"

#include "counter_category_rail.h"


namespace tv {

QStringList newBillCategoryNames(const QStringList& billCategories, const QList<ItemAttributeModel>& attributes,
                                 const QStringList& filed)
{
    // The counter's rail makes the same union of its categories and the catalogue's.
    return counterRailNames(billCategories + filed, attributes);
}

} // namespace tv
