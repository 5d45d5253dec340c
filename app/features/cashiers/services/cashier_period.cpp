/*
 * Picks the heading for a period by its key; the stored dates count only under "custom".
 */
#include "cashier_period.h"

#include "l10n/translate.h"

#include <QtCore/QLocale>

namespace tv {

QString cashierRangeTitle(const CashierPeriod& period)
{
    if (period.rangeKey == QLatin1String("today"))
        return translate(QStringLiteral("Today"));
    if (period.rangeKey == QLatin1String("7d"))
        return translate(QStringLiteral("Last 7 Days"));
    // "custom" with no stored range falls through to "All Time".
    if (period.rangeKey == QLatin1String("custom") && period.customRange) {
        // The C locale keeps month names English in every display language.
        const QLocale c = QLocale::c();
        return c.toString(period.customRange->first, QStringLiteral("dd MMM")) + QStringLiteral(" - ") +
               c.toString(period.customRange->last, QStringLiteral("dd MMM yyyy"));
    }
    return translate(QStringLiteral("All Time"));
}

} // namespace tv
