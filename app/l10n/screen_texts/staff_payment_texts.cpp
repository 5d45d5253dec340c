// What the store of the staff payments says when a payment is not stored, deleted or put back,
// and the recycle bin's badge of a deleted payment.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kStaffPaymentTexts[] = {
    {u"The payment could not be saved on this PC. Please try again.", u"ادائیگی اس پی سی پر محفوظ نہیں ہو سکی۔ دوبارہ کوشش کریں۔",
     u"Adaigi is PC par mehfooz nahi ho saki. Dobara koshish karein."},
    {u"Enter an amount above zero.", u"صفر سے زیادہ رقم درج کریں۔", u"Sifar se zyada raqam darj karein."},
    {u"Choose a member of staff first.", u"پہلے عملے کا رکن منتخب کریں۔", u"Pehle amle ka rukn muntakhib karein."},
    {u"This payment no longer exists.", u"یہ ادائیگی اب موجود نہیں۔", u"Yeh adaigi ab maujood nahi."},
    {u"This deleted payment cannot be read, so it cannot be put back.", u"یہ ڈیلیٹ شدہ ادائیگی پڑھی نہیں جا سکتی، اس لیے واپس نہیں لائی جا سکتی۔",
     u"Yeh delete shuda adaigi parhi nahi ja sakti, is liye wapas nahi lai ja sakti."},
    {u"STAFF PAYMENT", u"عملے کی ادائیگی", u"AMLE KI ADAIGI"},
};
} // namespace

std::span<const ScreenText> staffPaymentTexts()
{
    return kStaffPaymentTexts;
}

} // namespace tv::l10n
