/*
 * Formats money for cashier reports, keeping the sign apart from the rounded digits.
 */
#include "cashier_report_amounts.h"

namespace tv {

namespace {

QString salesUnsignedText(Money amount)
{
    const qint64 paisas = amount.abs().paisas();
    if (paisas > 0 && paisas < 50)
        return QStringLiteral("0.%1").arg(paisas, 2, 10, QLatin1Char('0'));
    // Halves round up: 1249 paisas give 12 and 1250 give 13, while 5 paisas took the branch above
    // as "0.05".
    return QString::number((paisas + 50) / 100);
}

} // namespace

QString cashierAmountText(const QString& symbol, Money amount)
{
    return (amount.isNegative() ? QStringLiteral("-") : QString()) + symbol + u' ' + salesUnsignedText(amount);
}

QString cashierTakenOffText(const QString& symbol, Money amount)
{
    if (amount.isZero())
        return symbol + QStringLiteral(" 0");
    return u'-' + symbol + u' ' + salesUnsignedText(amount);
}

} // namespace tv
