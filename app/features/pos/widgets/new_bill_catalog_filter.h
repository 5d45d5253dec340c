#pragma once
// Which products the new bill's catalogue shows and which category chips it offers: active
// products holding the search text in a searched field, filed under the chosen category by id or
// by name in any letter case, in the store's order.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tv {

class ProductNotifier;
struct ItemAttributeModel;
struct ProductModel;

// The chip that narrows nothing.
inline const QString kNewBillAllCategories = QStringLiteral("All");

// Filed under the category by id, or by name in any letter case; "All" holds every product.
bool inNewBillCategory(const ProductModel& product, const QString& category);

// Positions in the store's list. The text search is the store's own index (active products; name,
// alternative name, barcode, SKU, brand, rack); the category is one pass over its matches.
QList<int> newBillCatalogPositions(ProductNotifier& store, const QString& query, const QString& category);

// The chips after "All": the bill categories, the catalogue's category names and those the
// products are filed under (trimmed, blanks left out), each once, in plain character order.
QStringList newBillCategoryNames(const QStringList& billCategories, const QList<ItemAttributeModel>& attributes,
                                 const QList<ProductModel>& products);

} // namespace tv
