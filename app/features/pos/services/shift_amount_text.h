#pragma once
// How the shift dialog and its Z report write an amount: the currency symbol, a blank and the
// amount in whole units, with its paisas only when it has any (so a difference of 0.50 never
// reads as 0); a negative amount has one minus before the symbol ("-Rs. 500").
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

QString shiftAmountText(const QString& symbol, Money amount);
// An amount that is taken off (returns, cash taken out): its minus form, a zero without a minus.
QString shiftMinusText(const QString& symbol, Money amount);
// An amount that is put in (cash put in): a plus before it, a zero without one.
QString shiftPlusText(const QString& symbol, Money amount);
// The symbol the currency notifier holds now.
QString shiftCurrencySymbol();

} // namespace tv
