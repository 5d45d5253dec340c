#include "unit_names.h"

#include "screen_texts/screen_text.h"
#include "translate.h"

namespace tv {

namespace {

// Looked up by the whole name only: the dictionary's replacement inside longer texts would turn
// the "L" of "L/R" or the "m" of a shop's own unit into words.
constexpr l10n::ScreenText kUnitNames[] = {
    {u"Pcs", u"عدد", u"Adad"},
    {u"Pc", u"عدد", u"Adad"},
    {u"Piece", u"عدد", u"Adad"},
    {u"Kilogram (Kg)", u"کلوگرام (کلو)", u"Kilogram (Kilo)"},
    {u"Kg", u"کلو", u"Kilo"},
    {u"Gram (g)", u"گرام", u"Gram"},
    {u"g", u"گرام", u"Gram"},
    {u"Gram", u"گرام", u"Gram"},
    {u"Litre (L)", u"لیٹر", u"Litre"},
    {u"L", u"لیٹر", u"Litre"},
    {u"Ltr", u"لیٹر", u"Litre"},
    {u"Litre", u"لیٹر", u"Litre"},
    {u"Pack", u"پیکٹ", u"Packet"},
    {u"Pkt", u"پیکٹ", u"Packet"},
    {u"Box", u"ڈبہ", u"Dabba"},
    {u"Carton", u"کارٹن", u"Carton"},
    {u"Ctn", u"کارٹن", u"Carton"},
    {u"Dozen", u"درجن", u"Darjan"},
    {u"Dzn", u"درجن", u"Darjan"},
    {u"Strip", u"پتہ", u"Patta"},
    {u"Bottle", u"بوتل", u"Botal"},
    {u"Btl", u"بوتل", u"Botal"},
    {u"Meter", u"میٹر", u"Meter"},
    {u"m", u"میٹر", u"Meter"},
};

} // namespace

QString shownUnit(const AppLocale& locale, const QString& unit)
{
    if (!locale.isUrdu() && !locale.isRomanUrdu())
        return unit;
    const QString name = unit.trimmed();
    for (const l10n::ScreenText& known : kUnitNames)
        if (name.compare(QString::fromUtf16(known.key), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(locale.isUrdu() ? known.urdu : known.roman);
    return unit;
}

QString shownUnit(const QString& unit)
{
    return shownUnit(shownLocale(), unit);
}

} // namespace tv
