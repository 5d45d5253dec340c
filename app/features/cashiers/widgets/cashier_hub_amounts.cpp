#include "cashier_hub_amounts.h"

#include "core/utils/amount_text.h"
#include "l10n/currency_notifier.h"

namespace tv {

QString cashierHubAmountText(Money amount)
{
    return amountText(currencyProvider().state().symbol(), amount);
}

QString cashierHubTakenOffText(Money amount)
{
    return amountTakenOffText(currencyProvider().state().symbol(), amount);
}

QString cashierHubIsolated(const QString& amountText)
{
    // A left-to-right isolate: the minus and the digits keep their order whatever surrounds them.
    return QChar(0x2066) + amountText + QChar(0x2069);
}

} // namespace tv
