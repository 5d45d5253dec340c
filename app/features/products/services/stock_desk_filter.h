#pragma once
// What the desktop stock view lists: the products its search finds (sub-category included) on its
// two tabs, and what a search over one product's stock history finds (notes and document kind).
#include "features/products/data/stock_book_rows.h"
#include "features/products/models/product_model.h"
#include "features/products/models/stock_movement.h"
#include "l10n/app_locale.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv::stock_desk {

enum class Tab { allItems, lowStock };

// The stock book's search over name, Urdu name, barcode, SKU, brand, rack and category, and here
// the sub-category as well.
bool matchesSearch(const ProductModel& product, const QString& search);
// On the low-stock tab the plain rule: stock at or under the threshold, services and negative
// stock included (the low-stock count leaves services out).
bool listedOn(const ProductModel& product, Tab tab);
// The positions the tab lists, taken among `found`, the positions the search already found.
QList<int> listed(const QList<ProductModel>& products, const QList<int>& found, Tab tab);
// What the file is asked for the tab and the search (sub-category included).
StockBookQuery queryOf(const QString& search, Tab tab);
// Whether the search, trimmed and lower-cased, is in the movement's notes as stored or as shown in
// the locale, or in its stored document kind.
bool historyFinds(const StockMovement& movement, const QString& lowered, const AppLocale& locale);

} // namespace tv::stock_desk
