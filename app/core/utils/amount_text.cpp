#include "amount_text.h"

namespace tv {

namespace {

// The magnitude without its sign: whole units, or its paisas when rounding would make it zero.
QString magnitudeText(Money amount)
{
    const qint64 paisas = amount.abs().paisas();
    if (paisas > 0 && paisas < 50)
        return QStringLiteral("0.%1").arg(paisas, 2, 10, QLatin1Char('0'));
    return QString::number(paisas / 100 + (paisas % 100 >= 50 ? 1 : 0));
}

QString withSymbol(QChar sign, const QString& symbol, Money amount)
{
    const QString shown = symbol.trimmed();
    QString text = shown.isEmpty() ? magnitudeText(amount) : shown + u' ' + magnitudeText(amount);
    return sign.isNull() ? text : sign + text;
}

} // namespace

QString amountText(const QString& symbol, Money amount)
{
    return withSymbol(amount.isNegative() ? QChar(u'-') : QChar(), symbol, amount);
}

QString amountTakenOffText(const QString& symbol, Money amount)
{
    return amountText(symbol, -amount.abs());
}

QString amountSignedText(const QString& symbol, Money amount)
{
    if (amount.isZero())
        return amountText(symbol, amount);
    return withSymbol(amount.isNegative() ? QChar(u'-') : QChar(u'+'), symbol, amount);
}

QString amountGroupedText(const QString& symbol, Money amount)
{
    QString text = amountText(symbol, amount);
    // The whole units are the last run of digits; a sub-unit amount ("0.40") has no thousands.
    qsizetype end = text.size();
    qsizetype start = end;
    while (start > 0 && text[start - 1].isDigit())
        --start;
    if (start > 0 && text[start - 1] == u'.')
        return text;
    for (qsizetype at = end - 3; at > start; at -= 3)
        text.insert(at, u',');
    return text;
}

QString amountDecimalGroupedText(const QString& symbol, Money amount)
{
    // Written from the paisas themselves, so no amount shows a binary rounding artefact.
    const qint64 paisas = amount.abs().paisas();
    QString units = QString::number(paisas / 100);
    for (qsizetype at = units.size() - 3; at > 0; at -= 3)
        units.insert(at, u',');
    QString number = (amount.isNegative() ? QStringLiteral("-") : QString()) + units + u'.'
                     + QStringLiteral("%1").arg(paisas % 100, 2, 10, QLatin1Char('0'));
    const QString shown = symbol.trimmed();
    return shown.isEmpty() ? number : shown + u' ' + number;
}

} // namespace tv
