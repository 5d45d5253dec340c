// The counter's live basket, parking, held bills and shift register.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kCounterCartTexts[] = {
    // The live basket.
    {u"Current Basket", u"موجودہ ٹوکری", u"Maujooda Tokri"},
    {u"Current Basket (%1)", u"موجودہ ٹوکری (%1)", u"Maujooda Tokri (%1)"},
    {u"Tap products or scan barcode", u"پروڈکٹس پر ٹیپ کریں یا بارکوڈ اسکین کریں", u"Products par tap karein ya barcode scan karein"},
    {u"to build current sale", u"تاکہ موجودہ فروخت بنے", u"taake maujooda sale banay"},
    {u"Net Total (retail)", u"کل رقم (ریٹیل)", u"Kul Raqam (Parchoon)"},
    {u"Net Total (wholesale)", u"کل رقم (ہول سیل)", u"Kul Raqam (Thok)"},
        // Parking.
    {u"Cart is empty.", u"ٹوکری خالی ہے۔", u"Tokri khali hai."},
    {u"Hold / Park Current Bill", u"موجودہ بل روکیں / پارک کریں", u"Maujooda Bill Hold / Park Karein"},
    {u"Customer name / Table / Reference note...", u"گاہک کا نام / میز / حوالہ نوٹ...", u"Customer ka naam / Table / Reference note..."},
    {u"Hold Bill", u"بل روکیں", u"Bill Hold Karein"},
    {u"Bill parked (%1)", u"بل پارک ہو گیا (%1)", u"Bill park ho gaya (%1)"},
    {u"The bill was parked, but its earlier held copy could not be removed. Delete one of the two in Held Bills.",
     u"بل پارک ہو گیا، مگر اس کی پہلی محفوظ کاپی ہٹائی نہ جا سکی۔ ہیلڈ بلز میں دونوں میں سے ایک حذف کریں۔",
     u"Bill park ho gaya, magar is ki pehli mehfooz copy hatai na ja saki. Held Bills mein dono mein se aik delete karein."},
    {u"The bill could not be parked. The basket is unchanged.", u"بل پارک نہیں ہو سکا۔ ٹوکری ویسی ہی ہے۔",
     u"Bill park nahi ho saka. Tokri waisi hi hai."},
    // Held bills.
    {u"Held / Parked Bills (%1)", u"روکے گئے / پارک بل (%1)", u"Rokay Gaye / Park Bills (%1)"},
    {u"No parked bills right now.", u"ابھی کوئی پارک بل نہیں ہے۔", u"Abhi koi park bill nahi hai."},
    {u"Tap \"Hold\" on POS to park a customer basket.", u"گاہک کی ٹوکری پارک کرنے کے لیے POS پر \"Hold\" دبائیں۔",
     u"Customer ki tokri park karne ke liye POS par \"Hold\" dabayein."},
    {u"Held Bill", u"روکا گیا بل", u"Roka Gaya Bill"},
    {u"Walk-in", u"عام گاہک", u"Aam Customer"},
    {u" items • ", u" اشیاء • ", u" items • "},
    {u"Discard Hold", u"روکا بل ختم کریں", u"Hold Khatam Karein"},
    {u"Resume", u"دوبارہ شروع کریں", u"Dobara Shuru Karein"},
    {u"The held bill could not be discarded. Please try again.", u"روکا گیا بل ختم نہیں ہو سکا۔ دوبارہ کوشش کریں۔",
     u"Roka gaya bill khatam nahi ho saka. Dobara koshish karein."},
    // The shift register.
    {u"Cash Register Shift", u"کیش رجسٹر شفٹ", u"Cash Register Shift"},
    {u"No shift is open on this counter.", u"اس کاؤنٹر پر کوئی شفٹ کھلی نہیں۔", u"Is counter par koi shift khuli nahi."},
    {u"The shift could not be saved on this PC. Please try again.", u"شفٹ اس کمپیوٹر پر محفوظ نہیں ہو سکی۔ دوبارہ کوشش کریں۔",
     u"Shift is PC par mehfooz nahi ho saki. Dobara koshish karein."},
    {u"Cashier name", u"کیشیئر کا نام", u"Cashier ka naam"},
    {u"Register", u"رجسٹر", u"Register"},
    {u"Opening cash", u"ابتدائی نقد", u"Ibtidai Naqd"},
        {u"%1 at %2, opened %3", u"%1، %2 پر، %3 کو کھلی", u"%1, %2 par, %3 ko khuli"},
    {u"Cash sales", u"نقد فروخت", u"Naqd Farokht"},
    {u"Card sales", u"کارڈ فروخت", u"Card Farokht"},
    {u"Online sales", u"آن لائن فروخت", u"Online Farokht"},
    {u"Credit sales", u"ادھار فروخت", u"Udhaar Farokht"},
    {u"Returns", u"واپسی", u"Wapsi"},
    {u"Cash put in", u"ڈالا گیا نقد", u"Daala Gaya Naqd"},
    {u"Cash taken out", u"نکالا گیا نقد", u"Nikala Gaya Naqd"},
    {u"Expected cash", u"متوقع نقد", u"Mutawaqqa Naqd"},
    {u"Cash in or out of the drawer", u"دراز میں نقد ڈالیں یا نکالیں", u"Daraz mein naqd daalein ya nikaalein"},
    {u"Reason (optional)", u"وجہ (اختیاری)", u"Wajah (ikhtiyari)"},
    {u"Count the drawer to close", u"بند کرنے کے لیے دراز کا نقد گنیں", u"Band karne ke liye daraz ka naqd ginein"},
    {u"Counted cash", u"گنا گیا نقد", u"Gina Gaya Naqd"},
    {u"Note", u"نوٹ", u"Note"},
    {u"Closing note (optional)", u"اختتامی نوٹ (اختیاری)", u"Ikhtitami note (ikhtiyari)"},
    {u"Close Shift", u"شفٹ بند کریں", u"Shift Band Karein"},
    {u"Enter the amount as a number, such as 1500.", u"رقم نمبر میں لکھیں، جیسے 1500۔", u"Raqam number mein likhein, jaise 1500."},
    {u"Enter an amount above 0.", u"0 سے زیادہ رقم لکھیں۔", u"0 se zyada raqam likhein."},
    {u"Shift opened with %1.", u"شفٹ %1 کے ساتھ کھل گئی۔", u"Shift %1 ke saath khul gayi."},
    {u"Cash put in: %1", u"نقد ڈالا گیا: %1", u"Naqd daala gaya: %1"},
    {u"Cash taken out: %1", u"نقد نکالا گیا: %1", u"Naqd nikala gaya: %1"},
    {u"Shift closed. Expected %1, counted %2, difference %3.", u"شفٹ بند ہو گئی۔ متوقع %1، گنا گیا %2، فرق %3۔",
     u"Shift band ho gayi. Mutawaqqa %1, gina gaya %2, farq %3."},
};
} // namespace

std::span<const ScreenText> counterCartTexts()
{
    return kCounterCartTexts;
}

} // namespace tv::l10n
