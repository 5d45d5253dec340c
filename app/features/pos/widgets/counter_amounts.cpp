/*
 * Writes money and quantities as bare digits, without currency symbol or grouping.
 */
#include "counter_amounts.h"

#include <cmath>

namespace tv::counter_amounts {

QString wholeRupees(Money amount)
{
    const qint64 paisas = amount.paisas();
    // Division cuts towards zero, so half a rupee is first added away from it: 150 paisas give 2
    // and -150 give -2.
    return QString::number((paisas >= 0 ? paisas + 50 : paisas - 50) / 100);
}

QString exactAmount(Money amount)
{
    const qint64 paisas = amount.paisas();
    if (paisas % 100 == 0)
        return QString::number(paisas / 100);
    const qint64 whole = paisas / 100;
    const qint64 cents = paisas < 0 ? -(paisas % 100) : paisas % 100;
    // For -50 paisas the whole part is 0 and loses the minus, so it is put back for "-0.50"; -150
    // keeps its own in "-1.50".
    const QString sign = paisas < 0 && whole == 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(whole) + QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

QString quantity(double quantity)
{
    if (std::isfinite(quantity) && quantity == std::trunc(quantity))
        return QString::number(qint64(quantity));
    return QString::number(quantity, 'f', 2);
}

} // namespace tv::counter_amounts
