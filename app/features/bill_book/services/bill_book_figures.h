#pragma once
// How the bill book writes a bill's figures on its cards and its month total.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace tv::bill_book {

// The symbol, a blank and the whole units cut toward zero: 1234.90 reads "Rs. 1234".
QString wholeAmountText(const QString& currencySymbol, Money amount);
// "05 Mar 2026 • 02:30 PM", in local time.
QString cardTimeText(const QDateTime& createdAt);

} // namespace tv::bill_book
