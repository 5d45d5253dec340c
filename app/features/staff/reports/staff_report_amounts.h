#pragma once
// How the staff statement and the month's payroll sheet write an amount: whole units rounded half
// away from zero, no grouping, the minus sign on the number ("Rs. -2000"), so the same figure reads
// alike on both documents.
#include "core/utils/money.h"

#include <QtCore/QString>

namespace tv {

// "2000", "-2000", "124" for 123.50; an amount under half a unit either way reads "0".
QString staffReportFigure(Money amount);
// The symbol, one blank and the figure: "Rs. -2000".
QString staffReportAmount(const QString& currencySymbol, Money amount);

} // namespace tv
