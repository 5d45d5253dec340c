/*
 * Rounds the size of the amount and puts the sign back afterwards, so halves move away from zero
 * on both sides.
 */
#include "staff_report_amounts.h"

namespace tv {

QString staffReportFigure(Money amount)
{
    const qint64 paisas = amount.abs().paisas();
    const qint64 whole = paisas / 100 + (paisas % 100 >= 50 ? 1 : 0);
    // An amount of -0.40 rounds to 0 and drops its sign, so "-0" is never printed.
    return (amount.isNegative() && whole > 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
}

QString staffReportAmount(const QString& currencySymbol, Money amount)
{
    return currencySymbol + u' ' + staffReportFigure(amount);
}

} // namespace tv
