/*
 * Writes amounts from whole paisas with integer division and remainder, so no floating-point step
 * can alter a figure.
 */
#include "bank_amount_text.h"

namespace tv {

QString bankAmountText(Money amount)
{
    const qint64 paisas = amount.abs().paisas();
    QString whole = QString::number(paisas / 100);
    // Commas go in from the right: 1234567 becomes 1234,567 and then 1,234,567.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    if (paisas % 100 != 0)
        whole += u'.' + QStringLiteral("%1").arg(paisas % 100, 2, 10, QLatin1Char('0'));
    return whole;
}

QString bankMoneyText(const QString& symbol, Money amount)
{
    return symbol + u' ' + bankAmountText(amount);
}

QString bankSearchAmount(Money amount)
{
    const qint64 paisas = amount.abs().paisas();
    // The sign is written apart because the whole part can be 0: -0.50 gives "-0.5".
    QString text = (amount.isNegative() ? QStringLiteral("-") : QString()) + QString::number(paisas / 100) + u'.';
    const qint64 cents = paisas % 100;
    if (cents == 0)
        return text + u'0';
    if (cents % 10 == 0)
        return text + QString::number(cents / 10);
    return text + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
}

} // namespace tv
