/*
 * Builds the slip's amount texts from whole paisas with integer arithmetic, so no rounding enters;
 * both public functions go through number() and differ in prefix and grouping.
 */
#include "salary_slip_amounts.h"

namespace tv {

namespace {

QString grouped(qint64 whole)
{
    QString digits = QString::number(whole);
    // Counts from the right and stops before index 0, so no comma leads: 1234567 gets one at 4,
    // then at 1, giving "1,234,567".
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return digits;
}

QString number(Money amount, bool group)
{
    const qint64 paisas = amount.paisas();
    // The magnitude is split and the sign put back at the end: -150050 paisas become 1500 and 50,
    // then "-1500.50".
    const qint64 magnitude = paisas < 0 ? -paisas : paisas;
    QString text = group ? grouped(magnitude / 100) : QString::number(magnitude / 100);
    if (magnitude % 100 != 0)
        text += QStringLiteral(".%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    return paisas < 0 ? u'-' + text : text;
}

} // namespace

QString slipAmountText(Money amount, bool group)
{
    return QStringLiteral("Rs ") + number(amount, group);
}

QString slipFieldText(Money amount)
{
    return number(amount, false);
}

} // namespace tv
