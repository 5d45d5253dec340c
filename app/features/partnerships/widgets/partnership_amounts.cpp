#include "partnership_amounts.h"

#include "core/utils/amount_text.h"
#include "l10n/currency_info.h"

#include <QtCore/QLocale>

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
    return QString::number(std::isfinite(value) ? value : 0.0, 'f', 1) + u'%';
}

QString date(const QDateTime& when, const QString& pattern)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(when, pattern);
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
