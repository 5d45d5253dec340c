#pragma once
// How the cashier sales sheet and its PDF write money: the currency symbol, one blank and whole
// rupees, with one minus sign before the symbol for an amount taken off.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

// "Rs. 1250"; a negative amount "-Rs. 500". An amount under half a rupee that is not zero keeps
// its paisa ("Rs. 0.40"), so it never reads as nothing.
QString cashierAmountText(const QString& symbol, Money amount);
// A return or a discount, whatever sign it was stored with: "-Rs. 500"; zero reads "Rs. 0".
QString cashierTakenOffText(const QString& symbol, Money amount);

} // namespace tv
