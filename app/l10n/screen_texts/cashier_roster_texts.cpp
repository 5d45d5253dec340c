// What the cashier roster store tells the screens: refusals, a list not saved, a change not
// shared yet, a PIN not issued.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Words the outcomes of changing the cashier roster as rows of key text, Urdu script and Roman
// Urdu, which the accessor below returns as one constant view. The messages separate what was kept
// from what was not: a change may be saved here but not yet shared, refused with nothing saved, or
// lost while an issued PIN still waits to be withdrawn. A new wording has to keep that difference
// in all three columns, because it tells the owner whether to try again or just go online.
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
    {u"Saved, but the cashier's devices could not be told yet. This PC tells them once it is online.",
     u"محفوظ ہو گیا، مگر کیشیئر کے آلات کو ابھی اطلاع نہیں دی جا سکی۔ آن لائن ہوتے ہی یہ پی سی انہیں اطلاع دے دے گا۔",
     u"Mehfooz ho gaya, magar cashier ke devices ko abhi ittila nahi di ja saki. Online hote hi yeh PC unhein ittila de dega."},
    {u"This cashier is already in the list.", u"یہ کیشیئر پہلے سے فہرست میں موجود ہے۔", u"Yeh cashier pehle se list mein maujood hai."},
    {u"The business was changed meanwhile; nothing was saved. Please try again.",
     u"اس دوران کاروبار بدل دیا گیا؛ کچھ محفوظ نہیں ہوا۔ دوبارہ کوشش کریں۔",
     u"Is dauran business badal diya gaya; kuch mehfooz nahi hua. Dobara koshish karein."},
    {u"The cashier could not be saved on this PC, and the PIN issued for it could not be withdrawn yet; this PC withdraws it once online.",
     u"کیشیئر اس پی سی پر محفوظ نہیں ہو سکا، اور اس کے لیے جاری پن ابھی واپس نہیں لیا جا سکا؛ آن لائن ہوتے ہی یہ پی سی اسے واپس لے لے گا۔",
     u"Cashier is PC par mehfooz nahi ho saka, aur iske liye jari PIN abhi wapas nahi liya ja saka; online hote hi yeh PC use wapas le lega."},
};
} // namespace

// The rows hold whole sentences with no markers, so a message can be shown as it stands. The
// closing full stop is part of the key: a lookup by the same sentence without it would not be an
// exact match.
std::span<const ScreenText> cashierRosterTexts()
{
    // Converts the array to a view without copying a row; the text stays in this table for the
    // whole run of the program.
    return kCashierRosterTexts;
}

} // namespace tv::l10n
