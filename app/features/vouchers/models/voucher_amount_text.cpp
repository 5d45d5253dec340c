#include "voucher_amount_text.h"

namespace tv {

QString voucherAmountDigits(Money amount)
{
    const qint64 paisas = amount.abs().paisas();
    return QStringLiteral("%1%2.%3")
        .arg(amount.isNegative() ? QStringLiteral("-") : QString())
        .arg(paisas / 100)
        .arg(paisas % 100, 2, 10, QLatin1Char('0'));
}

QString voucherAmountText(Money amount)
{
    return QStringLiteral("PKR ") + voucherAmountDigits(amount);
}

} // namespace tv
