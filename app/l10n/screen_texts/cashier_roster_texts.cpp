// What the cashier roster store tells the screens: refusals, a list not saved, a change not
// shared yet, a PIN not issued.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kCashierRosterTexts[] = {
    {u"Only the owner's own device can change the cashiers.", u"کیشیئرز میں تبدیلی صرف مالک کے اپنے آلے سے ہو سکتی ہے۔",
     u"Cashiers mein tabdeeli sirf owner ke apne device se ho sakti hai."},
    {u"Enter the cashier's name.", u"کیشیئر کا نام لکھیں۔", u"Cashier ka naam likhein."},
    {u"The cashier list could not be saved on this PC. Please try again.", u"کیشیئرز کی فہرست اس پی سی پر محفوظ نہیں ہو سکی۔ دوبارہ کوشش کریں۔",
     u"Cashiers ki list is PC par mehfooz nahi ho saki. Dobara koshish karein."},
    {u"This cashier is no longer in the list.", u"یہ کیشیئر اب فہرست میں نہیں ہے۔", u"Yeh cashier ab list mein nahi hai."},
    {u"This cashier's copy could not be read.", u"اس کیشیئر کی کاپی پڑھی نہیں جا سکی۔", u"Is cashier ki copy parhi nahi ja saki."},
    {u"Saved on this PC; the other devices get it once it is online.", u"اس پی سی پر محفوظ ہو گیا؛ آن لائن ہونے پر دوسرے آلات کو مل جائے گا۔",
     u"Is PC par mehfooz ho gaya; online hone par doosre devices ko mil jayega."},
    {u"No PIN was issued. Renew the PIN once this PC is online.", u"کوئی پن جاری نہیں ہوا۔ پی سی آن لائن ہونے پر پن دوبارہ بنائیں۔",
     u"Koi PIN jari nahi hua. PC online hone par PIN dobara banayein."},
    {u"A new PIN is already being issued for this cashier.", u"اس کیشیئر کا نیا پن پہلے ہی جاری ہو رہا ہے۔",
     u"Is cashier ka naya PIN pehle hi jari ho raha hai."},
    {u"The new PIN works, but this PC could not save when it was issued.", u"نیا پن کام کرتا ہے، مگر یہ پی سی اس کے جاری ہونے کا وقت محفوظ نہیں کر سکا۔",
     u"Naya PIN kaam karta hai, magar yeh PC iske jari hone ka waqt mehfooz nahi kar saka."},
    {u"Saved, but the cashier's devices could not be told yet. Try again once online.",
     u"محفوظ ہو گیا، مگر کیشیئر کے آلات کو ابھی اطلاع نہیں دی جا سکی۔ آن لائن ہونے پر دوبارہ کوشش کریں۔",
     u"Mehfooz ho gaya, magar cashier ke devices ko abhi ittila nahi di ja saki. Online hone par dobara koshish karein."},
};
} // namespace

std::span<const ScreenText> cashierRosterTexts()
{
    return kCashierRosterTexts;
}

} // namespace tv::l10n
