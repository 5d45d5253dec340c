/*
 * Writes a shift's amounts through the shared amount text, adding only a plus form and the symbol
 * lookup.
 */
#include "shift_amount_text.h"

#include "core/app_context.h"
#include "core/utils/amount_text.h"
#include "l10n/currency_notifier.h"

namespace tv {

QString shiftAmountText(const QString& symbol, Money amount)
{
    return amountText(symbol, amount);
}

QString shiftMinusText(const QString& symbol, Money amount)
{
    return amountTakenOffText(symbol, amount);
}

QString shiftPlusText(const QString& symbol, Money amount)
{
    // The sign is dropped first, so -500 also reads as plus 500.
    const QString text = shiftAmountText(symbol, amount.abs());
    return amount.isZero() ? text : u'+' + text;
}

QString shiftCurrencySymbol()
{
    return AppContext::hasCurrent() ? currencyProvider().state().symbol() : QStringLiteral("Rs.");
}

} // namespace tv
