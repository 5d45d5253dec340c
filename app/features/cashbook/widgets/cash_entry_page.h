#pragma once
// The full-screen page on which one new cash-in or cash-out entry of the till is recorded.
#include "features/cashbook/models/cash_entry_model.h"

#include <QtCore/QDateTime>

#include <optional>

class QWidget;

namespace tv {

// Opens the full-screen cash entry page over from's window; returns at once (the caller does not wait).
void openCashEntryPage(QWidget* from, CashDirection direction, std::optional<QDateTime> initialDate = std::nullopt);

} // namespace tv
