#pragma once
// Which products the counter's product area shows for a search text and a rail category: active
// products holding the text in a searched field, narrowed to the category, in the store's order.
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class ProductNotifier;
struct ProductModel;

// The rail's entry that narrows nothing.
inline const QString kAllCategories = QStringLiteral("All");

// A category shows the products filed under it by id or (in any letter case) by name, and every
// product whose name holds it, so a category Milk also finds Milk Pak 1L.
bool inCounterCategory(const ProductModel& product, const QString& category);

// Positions in the store's list. The text search is the store's own index (active products only,
// a keystroke that extends the last query looks only among its matches); the category is one
// pass over those matches that allocates nothing.
QList<int> counterProductPositions(ProductNotifier& store, const QString& query, const QString& category);

} // namespace tv
