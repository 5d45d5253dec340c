#pragma once
// The stock book's two figures, each one aggregate over the business's products in the file.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

class SqliteConnection;

struct StockFigures {
    // Selling price × stock of every product: each variation at its own price (the product's
    // where it has none), else the product's own figure.
    Money value{};
    // Products at or below their low-stock threshold (a product with variations by what they
    // hold together); never a service.
    int lowStock = 0;
    bool operator==(const StockFigures&) const = default;
};

namespace stock_figures_rows {

// Products waiting for deletion count in neither. Throws SqliteError.
StockFigures of(SqliteConnection& c, const QString& businessId);

} // namespace stock_figures_rows

} // namespace tv
