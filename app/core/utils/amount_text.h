#pragma once
// How the cashier papers and the shift dialog write an amount: the currency symbol, one blank and
// whole units rounded half away from zero, with one minus sign in front of the symbol ("-Rs. 500").
// An amount that is not zero never reads as zero: under half a unit it keeps its paisas ("Rs. 0.40").
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

// "Rs. 1250", "-Rs. 500", "Rs. 0.40"; with no symbol only the number.
QString amountText(const QString& symbol, Money amount);
// An amount taken off (a return, cash taken out), whatever sign it was stored with: "-Rs. 500";
// zero reads "Rs. 0", without a minus.
QString amountTakenOffText(const QString& symbol, Money amount);
// A change against another figure: "+Rs. 500", "-Rs. 500", the sign from the amount itself; zero
// has no sign ("Rs. 0").
QString amountSignedText(const QString& symbol, Money amount);
// As amountText with the thousands grouped by commas, as screens show figures: "-Rs. 1,200".
QString amountGroupedText(const QString& symbol, Money amount);
// The symbol, one blank and the amount with grouped thousands and exactly two decimals, the sign
// with the number: "Rs. 12,500.00", "Rs. -1,200.50"; with no symbol only the number.
QString amountDecimalGroupedText(const QString& symbol, Money amount);

} // namespace tv
