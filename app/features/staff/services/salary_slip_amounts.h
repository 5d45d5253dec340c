#pragma once
// How the salary slip writes its amounts: always "Rs", whatever currency the shop chose; whole
// rupees without decimals, and an amount with paisas keeps them, so the printed lines add up
// exactly to the printed total.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

// "Rs 12500", "Rs -1500", "Rs 12499.60"; grouped: "Rs 12,500".
QString slipAmountText(Money amount, bool grouped = false);
// The number alone, as an amount field holds it: "12500", "12499.60".
QString slipFieldText(Money amount);

} // namespace tv
