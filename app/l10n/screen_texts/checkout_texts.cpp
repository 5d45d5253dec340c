// The checkout screen: the basket review, its charges, customer and hold.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kCheckoutTexts[] = {
    // The totals and the summary strip.
    {u"Items Total", u"اشیاء کا کل", u"Ashya ka kul"},
    {u"Discount (%1%)", u"ڈسکاؤنٹ (\u2066%1%\u2069)", u"Discount (%1%)"},
    {u"Tax (%1%)", u"ٹیکس (\u2066%1%\u2069)", u"Tax (%1%)"},
    {u"Other Charges (%1%)", u"دیگر چارجز (\u2066%1%\u2069)", u"Deegar charges (%1%)"},
    {u"PAYMENT", u"ادائیگی", u"Adaigi"},
    {u"%1 Items / %2 units (%3)", u"%1 اشیاء / %2 یونٹ (%3)", u"%1 ashya / %2 unit (%3)"},
    // The lines.
    {u"Lines in the basket", u"ٹوکری کی لائنیں", u"Cart ki lines"},
    {u"%1 / %2  •  Sub: %3", u"%1 / %2  •  کل: %3", u"%1 / %2  •  Kul: %3"},
    {u"Disc: %1", u"رعایت: %1", u"Riayat: %1"},
    {u"SN: %1", u"سیریل: %1", u"Serial: %1"},
    {u"CLEAR CART", u"ٹوکری خالی کریں", u"Cart khali karein"},
    // The customer sheet.
    {u"Select Customer", u"گاہک منتخب کریں", u"Customer chunein"},
    {u"+ New", u"+ نیا", u"+ Naya"},
    {u"Walk-in / Cash Customer", u"عام / نقد گاہک", u"Aam / naqd customer"},
    // Adding a customer on the spot.
    {u"Quick Add Customer", u"فوری نیا گاہک", u"Fori naya customer"},
    {u"Mobile Number *", u"موبائل نمبر *", u"Mobile number *"},
    {u"e.g. 0300 1234567", u"مثلاً \u20660300 1234567\u2069", u"Maslan 0300 1234567"},
    {u"Add & Select", u"شامل کریں اور چنیں", u"Shamil karein aur chunein"},
    {u"Please enter name and phone number", u"براہ کرم نام اور فون نمبر درج کریں", u"Baraye meharbani naam aur phone number darj karein"},
    {u"Please enter the customer's name", u"براہ کرم گاہک کا نام درج کریں", u"Baraye meharbani customer ka naam darj karein"},
    // Parking the bill.
    {u"Hold / Park Bill", u"بل روکیں / پارک کریں", u"Bill rokein / park karein"},
    {u"Optional note or customer name", u"اختیاری نوٹ یا گاہک کا نام", u"Ikhtiyari note ya customer ka naam"},
    {u"Park Bill", u"بل پارک کریں", u"Bill park karein"},
};
} // namespace

std::span<const ScreenText> checkoutTexts()
{
    return kCheckoutTexts;
}

} // namespace tv::l10n
