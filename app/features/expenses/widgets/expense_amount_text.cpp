#include "expense_amount_text.h"

#include "l10n/currency_notifier.h"

namespace tv::expense_text {

namespace {
QString plain(const QString& symbol, Money amount)
{
    return symbol + u' ' + CurrencyNotifier::amountText(amount.abs());
}
} // namespace

QString netText(const QString& symbol, Money outLessIn)
{
    return outLessIn.isNegative() ? QStringLiteral("+ ") + plain(symbol, outLessIn) : plain(symbol, outLessIn);
}

QColor netColour(Money outLessIn)
{
    return outLessIn.isNegative() ? kMoneyIn : kMoneyOut;
}

QString signedText(const QString& symbol, Money amount, bool cashIn)
{
    return (cashIn ? QStringLiteral("+ ") : QStringLiteral("- ")) + plain(symbol, amount);
}

} // namespace tv::expense_text
