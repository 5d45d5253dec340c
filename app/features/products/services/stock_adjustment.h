#pragma once
// What the stock adjustment sheet books: the reasons it offers per direction, the quantity it
// accepts, and the notes a movement carries when none were typed.
#include "features/products/models/stock_kinds.h"

#include <QtCore/QString>

#include <optional>
#include <span>

namespace tv {

struct StockAdjustmentReason {
    StockReason code;
    const char16_t* label;
};

namespace stock_adjustment {

// In the order the sheet shows them.
std::span<const StockAdjustmentReason> reasonsFor(StockDirection direction);
// The same codes in the same order, with the shorter chip labels of the desktop quick dialog.
std::span<const StockAdjustmentReason> quickReasonsFor(StockDirection direction);
// Purchase for a stock in, damage for a stock out.
StockReason defaultReason(StockDirection direction);
// The quantity typed, trimmed, as a plain decimal number ("2,5" is none): above 0 for a stock in
// or out, 0 or more for an exact count. None when it is not acceptable.
std::optional<double> readQuantity(const QString& text, bool auditCount);
// The typed notes when not blank, else "Reason: " and the reason's code.
QString notesFor(const QString& typed, StockReason reason);

} // namespace stock_adjustment

} // namespace tv
