#pragma once
// What each product sold on the business's bills, read from the books by one aggregate over the
// bill lines.
#include "core/utils/money.h"

#include <QtCore/QHash>
#include <QtCore/QString>

namespace tv {

class SqliteConnection;

struct ProductSale {
    // In the product's own units: a line sold in packs counts each pack's units.
    double quantity = 0;
    Money amount{};
    bool operator==(const ProductSale&) const = default;
};

namespace product_sales_rows {

// Per product id, over the bills that count (bill_sums): an edited bill keeps its sold units on
// the line and its earlier returns on lines of their own, so only its sold lines count; a return
// bill's lines count minus. Throws SqliteError.
QHash<QString, ProductSale> soldOnBills(SqliteConnection& c, const QString& businessId);

} // namespace product_sales_rows
} // namespace tv
