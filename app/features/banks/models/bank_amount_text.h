#pragma once
// How the bank screens write an amount: thousands grouped, the paisas only when there are any
// (1,500 and 1,234.50), never rounded; the sign is the caller's.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

QString bankAmountText(Money amount);
// "Rs. 1,500" with the currency's symbol and a space; of the amount's size, without its sign.
QString bankMoneyText(const QString& symbol, Money amount);
// The search's form of an amount: at least one decimal (1500 as "1500.0", 12.5 as "12.5").
QString bankSearchAmount(Money amount);

} // namespace tv
