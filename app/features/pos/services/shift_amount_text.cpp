#include "shift_amount_text.h"

#include "core/app_context.h"
#include "l10n/currency_notifier.h"

namespace tv {

QString shiftAmountText(const QString& symbol, Money amount)
{
    const qint64 magnitude = amount.abs().paisas();
    QString number = QString::number(magnitude / 100);
    if (magnitude % 100 != 0)
        number += u'.' + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    const QString sign = amount.isNegative() ? QStringLiteral("-") : QString();
    return symbol.trimmed().isEmpty() ? sign + number : sign + symbol.trimmed() + u' ' + number;
}

QString shiftMinusText(const QString& symbol, Money amount)
{
    return shiftAmountText(symbol, -amount.abs());
}

QString shiftPlusText(const QString& symbol, Money amount)
{
    const QString text = shiftAmountText(symbol, amount.abs());
    return amount.isZero() ? text : u'+' + text;
}

QString shiftCurrencySymbol()
{
    return AppContext::hasCurrent() ? currencyProvider().state().symbol() : QStringLiteral("Rs.");
}

} // namespace tv
