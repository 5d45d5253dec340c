#pragma once
// How the voucher book writes an amount: exactly two decimals, no grouping ("1250.00"), worked
// out from the paisas so no binary fraction shows through.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

QString voucherAmountDigits(Money amount);
// "PKR " followed by the digits, whatever currency the business has chosen.
QString voucherAmountText(Money amount);

} // namespace tv
