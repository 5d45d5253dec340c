#pragma once
// How the banknote counter groups the digits of its amounts.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

// 1000000, 1,000,000 or 10,00,000.
enum class CommaPlacement { none, international, indian };

QString toStoredText(CommaPlacement placement);
// Any text but the three styles groups like "international".
CommaPlacement commaPlacementFromText(const QString& text);

// The amount's digits grouped by the style, with two decimals only when it is not whole
// (1,234.50; 100). Never the symbol: callers write it, a blank, then this.
QString formatWithComma(Money amount, CommaPlacement placement);

} // namespace tv
