/*
 * Writes an amount as the symbol, a blank and whole units with English grouping; the shorter
 * overload fetches the chosen currency's symbol and hands over to the longer one.
 */
#include "desktop_amount_text.h"

#include "l10n/currency_notifier.h"

#include <QtCore/QLocale>

namespace tv {

QString desktopAmountText(const QString& symbol, Money amount)
{
    const qint64 paisas = amount.paisas();
    // Integer division cuts toward zero, so the half is added to the magnitude: 1250 paisas give
    // 13, -1250 give -13 and -49 gives 0.
    const qint64 whole = paisas >= 0 ? (paisas + 50) / 100 : -((-paisas + 50) / 100);
    return symbol + u' ' + QLocale(QLocale::English).toString(whole);
}

QString desktopAmountText(Money amount)
{
    return desktopAmountText(currencyProvider().state().symbol(), amount);
}

} // namespace tv
