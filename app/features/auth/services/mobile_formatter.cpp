/*
 * Hands number handling to PakistaniMobile and adds fallbacks, so both conversions return some
 * text even for a number it does not recognise.
 */
#include "mobile_formatter.h"

#include "core/utils/pakistani_mobile.h"

namespace tv {

QString MobileFormatter::formatEditUpdate(const QString& oldText, const QString& newText)
{
    return PakistaniMobile::formatEdit(oldText, newText);
}

// Without a recognised number the text merely loses its dashes and outer blanks: "300-12" gives
// "30012".
QString MobileFormatter::nationalDigits(const QString& fieldText)
{
    return PakistaniMobile::nationalDigits(fieldText).value_or(QString(fieldText).remove(QLatin1Char('-')).trimmed());
}

QString MobileFormatter::internationalNumber(const QString& fieldText)
{
    return PakistaniMobile::normalise(fieldText).value_or(PakistaniMobile::kCountryCode + nationalDigits(fieldText));
}

} // namespace tv
