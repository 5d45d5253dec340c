/*
 * Edits the typed cash amount as plain text and turns it into Money only on request. No state is
 * kept here, so the caller holds the text between keys.
 */
#include "cash_keypad.h"

namespace tv::cash_keypad {

QString tapped(const QString& amount, QChar key)
{
    const bool point = key == u'.';
    if (!point && !key.isDigit())
        return amount;
    if (point && amount.contains(u'.'))
        return amount;
    QString text = amount;
    if (point && text.isEmpty())
        text = QStringLiteral("0");
    if (!point && text == u"0")
        text.clear();
    return text + key;
}

QString backspaced(const QString& amount)
{
    if (amount.isEmpty())
        return amount;
    const QString rest = amount.chopped(1);
    return rest.isEmpty() ? QStringLiteral("0") : rest;
}

std::optional<Money> valueOf(const QString& amount)
{
    if (amount.isEmpty())
        return std::nullopt;
    return Money::fromText(amount);
}

QString exactTotalText(Money total)
{
    const qint64 paisas = total.paisas();
    // Integer division cuts toward zero, so the 50 takes the total's sign: 123449 gives 1234, -150
    // gives -2.
    return QString::number((paisas >= 0 ? paisas + 50 : paisas - 50) / 100);
}

} // namespace tv::cash_keypad
