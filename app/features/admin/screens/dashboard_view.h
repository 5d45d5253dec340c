#pragma once
// The console's system overview: eight stat cards over the store's merchants, promotions,
// maintenance flag and referral totals, and the three most recent merchants.
#include <QtCore/QString>

namespace tv::admin {

// A figure in the short compact form: thousands as "K", millions as "M" (12,500 is "12.5K",
// 0 is "0"), at most three significant digits.
QString consoleCompactNumber(double value);

} // namespace tv::admin
