// The staff register, attendance and payment stores' messages.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kStaffStoreTexts[] = {
    {u"The staff member could not be saved on this PC. Please try again.", u"عملے کا رکن اس پی سی پر محفوظ نہیں ہو سکا۔ دوبارہ کوشش کریں۔",
     u"Staff member is PC par mehfooz nahi ho saka. Dobara koshish karein."},
    {u"Please enter the staff member's name.", u"براہ کرم عملے کے رکن کا نام لکھیں۔", u"Baraye meharbani staff member ka naam likhein."},
    {u"This staff member no longer exists.", u"عملے کا یہ رکن اب موجود نہیں۔", u"Yeh staff member ab mojood nahi."},
    {u"This deleted staff member cannot be read, so it cannot be put back.", u"عملے کے اس حذف شدہ رکن کو پڑھا نہیں جا سکا، اس لیے واپس نہیں لایا جا سکتا۔",
     u"Is delete shuda staff member ko parha nahi ja saka, is liye wapas nahi laya ja sakta."},
};
} // namespace

std::span<const ScreenText> staffStoreTexts()
{
    return kStaffStoreTexts;
}

} // namespace tv::l10n
