#pragma once
// The stock movement history read from the file a stretch at a time: a business's movements, or
// one product's, newest first, with how many there are. The stretch is answered by the indexes on
// (business, moved_at) and (business, product, moved_at); only it becomes records, straight from
// the statement's cells, each named from the catalogue's row of its product.
#include "features/products/models/stock_movement.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class SqliteConnection;

struct StockMovementQuery {
    // None: every product's.
    std::optional<QString> productId{};
    bool operator==(const StockMovementQuery&) const = default;
};

struct StockMovementPage {
    // Where rows starts in the history, and how long the history is.
    int offset = 0;
    QList<StockMovement> rows;
    qsizetype total = 0;
};

namespace stock_movement_rows {

// Movements waiting for deletion are left out. Throws SqliteError.
StockMovementPage page(SqliteConnection& c, const QString& businessId, const StockMovementQuery& query, int offset, int limit);

} // namespace stock_movement_rows
} // namespace tv
