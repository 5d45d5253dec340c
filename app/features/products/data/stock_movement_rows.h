#pragma once
// The stock movement history read from the file a stretch at a time: a business's movements, or
// one product's, newest first, with how many there are. The stretch is answered by the indexes on
// (business, moved_at) and (business, product, moved_at); only it becomes records, straight from
// the statement's cells, each named from the catalogue's row of its product. A search narrows one
// product's history by what its rows show, so that history is gone over on the worker.
#include "features/products/models/stock_movement.h"
#include "l10n/app_locale.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

class SqliteConnection;

struct StockMovementQuery {
    // None: every product's.
    std::optional<QString> productId{};
    // As typed; empty finds all (see stock_desk::historyFinds). The notes are read in `locale`.
    QString search{};
    AppLocale locale{};
    bool operator==(const StockMovementQuery&) const = default;
};

struct StockMovementPage {
    // What the page answers.
    StockMovementQuery query{};
    // Where rows starts in the history, and how long the history is.
    int offset = 0;
    QList<StockMovement> rows;
    qsizetype total = 0;
    // Places in the history of the stretch's rows that could not be read: counted, shown blank.
    QList<int> unreadable;
};

namespace stock_movement_rows {

// Movements waiting for deletion are left out. A known total (the same query's, nothing written
// since) is taken instead of counting again. Throws SqliteError.
StockMovementPage page(SqliteConnection& c, const QString& businessId, const StockMovementQuery& query, int offset, int limit,
                       std::optional<qsizetype> knownTotal = std::nullopt);

} // namespace stock_movement_rows
} // namespace tv
