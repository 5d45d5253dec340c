#pragma once
// How the shift dialog and its Z report write an amount: the shared amount text of
// core/utils/amount_text.h ("Rs. 500", "-Rs. 500", a difference of 0.40 as "Rs. 0.40", never 0).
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
