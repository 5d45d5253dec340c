#include "mobile_formatter.h"

#include "digit_groups.h"

namespace tv {

QString MobileFormatter::formatEditUpdate(const QString& oldText, const QString& newText)
{
    return groupDigits(oldText, newText, kDigits, {3});
}

QString MobileFormatter::nationalDigits(const QString& fieldText)
{
    return QString(fieldText).remove(QLatin1Char('-')).trimmed();
}

QString MobileFormatter::internationalNumber(const QString& fieldText)
{
    return kCountryPrefix + nationalDigits(fieldText);
}

} // namespace tv
