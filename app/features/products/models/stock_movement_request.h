#pragma once
// What a caller books through the product store: a product's stock moving in or out, why, and
// against which document.
#include "stock_kinds.h"

#include "core/utils/money.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

struct StockMovementRequest {
    // The movement's id when the caller names it, so that every counter booking the same change
    // writes the same row (the backend then moves the stock once); without one, a fresh id.
    std::optional<QString> movementId{};
    StockDirection direction = StockDirection::stockOut;
    QString productId{};
    // Positive, in the unit of the line.
    double quantity = 0;
    // Sale units in one unit of the quantity (24 for a carton of 24): the stock, counted in sale
    // units, moves by quantity × multiplier, and the row records that amount in the sale unit.
    double unitMultiplier = 1;
    QString notes{};
    StockReason reason = StockReason::manual;
    StockReference referenceType = StockReference::manual;
    // Kept only when it is a UUID (a bill number is no document id).
    std::optional<QString> referenceId{};
    // Without one, the product's purchase price.
    std::optional<Money> unitCost{};
    // Without one, the product's sale unit.
    std::optional<QString> unitName{};
    // Without one, the product's batch.
    std::optional<QString> batchNumber{};
    // The variation whose stock moves too; none for the product alone.
    std::optional<QString> variationId{};
};

} // namespace tv
