#pragma once
// How the expense screens write money: the currency's symbol, a blank and the exact amount with
// its paisas ("Rs. 1500.75"), a money-in figure led by "+ ", a money-out one on the account's
// screen by "- ". The colour says which way the money went.
#include "core/utils/money.h"

#include <QtCore/QString>
#include <QtGui/QColor>

namespace tv::expense_text {

// The brand's and the two directions' colours of the expense screens.
inline const QColor kBrand{0x5F, 0x5A, 0xF6};
inline const QColor kMoneyIn{0x10, 0xB9, 0x81};
inline const QColor kMoneyOut{0xF8, 0x71, 0x71};
inline const QColor kCashInButton{0x1B, 0x7A, 0x3A};
inline const QColor kCashOutButton{0xC6, 0x28, 0x28};

// A period's net as out minus in: more out (or even) shows plain, more in with "+ ".
QString netText(const QString& symbol, Money outLessIn);
// Out (or even) is red, in is green.
QColor netColour(Money outLessIn);
// "+ Rs. 500.00" for money in, "- Rs. 1200.75" for money out.
QString signedText(const QString& symbol, Money amount, bool cashIn);

} // namespace tv::expense_text
