#pragma once
// How the hub writes money: as the cashier papers do, in the shown currency's symbol.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

// "Rs. 1250", "-Rs. 500"; paisa only when whole rupees would read as nothing.
QString cashierHubAmountText(Money amount);
// A return, whatever sign it was stored with: "-Rs. 500"; nothing returned reads "Rs. 0".
QString cashierHubTakenOffText(Money amount);
// The amount kept left to right inside a right-to-left line, so its minus stays before the symbol.
QString cashierHubIsolated(const QString& amountText);

} // namespace tv
