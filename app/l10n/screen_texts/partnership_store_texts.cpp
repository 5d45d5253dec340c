// What the partnership book says when an action is refused or not stored.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kPartnershipStoreTexts[] = {
    {u"No business is active: the partnership was not saved.", u"کوئی کاروبار فعال نہیں: شراکت محفوظ نہیں ہوئی۔",
     u"Koi karobar faal nahi: shirakat mehfooz nahi hui."},
    {u"Choose a partnership first.", u"پہلے ایک شراکت منتخب کریں۔", u"Pehle aik shirakat muntakhib karein."},
    {u"Enter the partner's name.", u"شریک کا نام درج کریں۔", u"Shareek ka naam darj karein."},
    {u"The opening capital cannot be below zero.", u"ابتدائی سرمایہ صفر سے کم نہیں ہو سکتا۔", u"Ibtidai sarmaya sifar se kam nahi ho sakta."},
    {u"The partnership book could not be saved on this PC: %1", u"شراکت کا کھاتہ اس پی سی پر محفوظ نہیں ہو سکا: %1",
     u"Shirakat ka khata is PC par mehfooz nahi ho saka: %1"},
    {u"The partnership book could not be read on this PC: %1", u"شراکت کا کھاتہ اس پی سی پر پڑھا نہیں جا سکا: %1",
     u"Shirakat ka khata is PC par parha nahi ja saka: %1"},
};
} // namespace

std::span<const ScreenText> partnershipStoreTexts()
{
    return kPartnershipStoreTexts;
}

} // namespace tv::l10n
