#pragma once
// Which products a tab of the stock book lists: all items, the ones low on stock (or at or under a
// chosen quantity), and the ones expired or expiring within a month; each narrowed by the search
// text and the chosen category. The list keeps the store's order.
#include "features/products/data/stock_book_rows.h"
#include "features/products/models/product_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

enum class StockBookTab { allItems, lowStock, expiring };

struct StockBookFilter {
    QString search{};
    // Compared exactly, case and blanks included.
    std::optional<QString> category{};
    // Low-stock tab only: at or under this quantity, services and negative stock included; none:
    // the products the store calls low.
    std::optional<int> threshold{};
};

namespace stock_book {

// The quantity chips of the low-stock tab, none standing for "All".
inline constexpr int kThresholds[] = {0, 10, 50, 100};

bool matchesSearch(const ProductModel& product, const QString& search);
QList<ProductModel> filtered(const QList<ProductModel>& products, StockBookTab tab, const StockBookFilter& filter, const QDateTime& now);
// The same choice as positions in the list, taken among `found`, the positions the search text
// already found (so the search is not tested again here): a catalogue of many thousands is
// narrowed without copying a product.
QList<int> positions(const QList<ProductModel>& products, const QList<int>& found, StockBookTab tab, const StockBookFilter& filter,
                     const QDateTime& now);
// What the file is asked for the tab, filtered alike (the search among every product's name, Urdu
// name, barcode, SKU, brand, rack and category); `now` is taken to the minute.
StockBookQuery queryOf(StockBookTab tab, const StockBookFilter& filter, const QDateTime& now);
// Without decimals when whole, else with two ("3", "2.50").
QString quantityText(double quantity);

} // namespace stock_book

} // namespace tv
