#pragma once
// How the counter's basket and held bills write their figures: whole rupees for prices on cards,
// quantities without decimals when whole.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv::counter_amounts {

// The amount rounded half away from zero to whole rupees ("1500" for 1499.60).
QString wholeRupees(Money amount);
// The amount whole when it holds no paisas ("1094"), else with two decimals ("1093.50"): for
// totals that are saved as shown, where rounding to rupees would show another amount.
QString exactAmount(Money amount);
// "2" for a whole quantity, else two decimals ("1.25", "0.50").
QString quantity(double quantity);

} // namespace tv::counter_amounts
