/*
 * Turns amounts, percentages and dates into the text shown, and typed text into numbers. Both
 * money functions pass the currency through currencyCode first, and both input readers answer zero
 * for text they cannot read.
 */
#include "partnership_amounts.h"

#include "core/app_context.h"
#include "core/utils/amount_text.h"
#include "l10n/currency_info.h"
#include "l10n/locale_notifier.h"
#include "l10n/shown_dates.h"


#include <cmath>

namespace tv::partnership_amounts {

QString currencyCode(const QString& partnershipCurrency)
{
    return CurrencyInfo::fromCode(partnershipCurrency.trimmed()).code();
}

QString money(const QString& partnershipCurrency, Money amount)
{
    return amountGroupedPaisasText(currencyCode(partnershipCurrency), amount);
}

QString wholeMoney(const QString& partnershipCurrency, Money amount)
{
    return amountGroupedText(currencyCode(partnershipCurrency), amount);
}

QString percent(double value)
{
    // A value that is not finite is written as 0.0%.
    return QString::number(std::isfinite(value) ? value : 0.0, 'f', 1) + u'%';
}

QString date(const QDateTime& when, const QString& pattern)
{
    // A list laid out again while the app closes has no language left to ask: English then.
    if (!AppContext::hasCurrent())
        return shownDateTime(AppLocale(), when, pattern);
    return shownDateTime(localeProvider().state(), when, pattern);
}

Money amountInput(const QString& text)
{
    return Money::fromText(text).value_or(Money{});
}

double numberInput(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace tv::partnership_amounts
