#pragma once
// How the desktop home writes an amount: the currency's symbol, a blank and whole units grouped
// by thousands ("Rs. 12,500"), a loss with its minus ("Rs. -1,250").
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

// Rounded half away from zero to whole units, as the money type rounds.
QString desktopAmountText(const QString& symbol, Money amount);
// The same with the chosen currency's symbol.
QString desktopAmountText(Money amount);

} // namespace tv
