// The owner's cashier hub: its header, period bar, cards, detail panel and removal questions
// (the texts it shares with the cashier editor and the sales report are in their tables).
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Provides the wording of the owner's hub, from its header to the page a cashier device gets
// instead, as rows of key text, Urdu script and Roman Urdu. The table is constant and its accessor
// returns a view of it, so callers share one copy. Numbered markers tie the columns together: with
// 4821, 3 and 1 the header key reads "Owner Code: 4821", "Active: 3" and "Stopped: 1", parted by
// bullets. The hint for an empty list quotes the label of the allocate button in each language, so
// rewording that button means changing the hint in the same column too.
constexpr ScreenText kCashierHubTexts[] = {
    {u"Owner Cashier Control Hub", u"مالک کیشیئر کنٹرول مرکز", u"Malik cashier control hub"},
    {u"Owner Code: %1  \u2022  Active: %2  \u2022  Stopped: %3", u"مالک کوڈ: %1  \u2022  فعال: %2  \u2022  بند: %3",
     u"Malik code: %1  \u2022  Faal: %2  \u2022  Band: %3"},
    {u"Sync Required", u"سنک ضروری ہے", u"Sync zaroori hai"},
    {u"Code: %1", u"کوڈ: %1", u"Code: %1"},
    {u"Owner Code %1 copied", u"مالک کوڈ %1 کاپی ہو گیا", u"Malik code %1 copy ho gaya"},
    {u"Return to Owner Billing", u"مالک کی بلنگ پر واپس", u"Malik ki billing par wapas"},
    {u"Allocate Cashier & PIN", u"کیشیئر اور پن مقرر کریں", u"Cashier aur PIN dein"},
    {u"7 Days", u"7 دن", u"7 din"},
    {u"Pick Dates", u"تاریخیں چنیں", u"Tareekhein chunein"},
    {u"Store Net (%1)", u"دکان کی خالص فروخت (%1)", u"Dukaan ki khalis farokht (%1)"},
    {u"Total Bills", u"کل بل", u"Kul bill"},
    {u"All Cashiers PDF", u"تمام کیشیئرز کی PDF", u"Tamam cashiers ki PDF"},
    {u"Cashiers & Progress", u"کیشیئر اور کارکردگی", u"Cashier aur karkardagi"},
    {u"Before vs After Compare", u"پہلے اور بعد کا موازنہ", u"Pehle aur baad ka muwazna"},
    {u"Whole Tracking (By Date)", u"مکمل ریکارڈ (تاریخ وار)", u"Mukammal record (tareekh war)"},
    {u"No cashiers allocated or billed yet.", u"ابھی تک کوئی کیشیئر مقرر نہیں ہوا اور نہ کوئی بل بنا۔",
     u"Abhi tak koi cashier muqarrar nahi hua aur na koi bill bana."},
    {u"Tap \"Allocate Cashier & PIN\" above to create cashiers with shift slots and auto 4-digit pairing PINs.",
     u"شفٹ اوقات اور خودکار 4 ہندسی جوڑنے والے پن کے ساتھ کیشیئر بنانے کے لیے اوپر \"کیشیئر اور پن مقرر کریں\" دبائیں۔",
     u"Shift auqaat aur khudkar 4 hindsi pairing PIN ke sath cashier banane ke liye upar \"Cashier aur PIN dein\" dabayein."},
    // The card of one cashier.
    {u"No PIN yet", u"ابھی پن نہیں", u"Abhi PIN nahi"},
    {u"STOPPED", u"بند", u"BAND"},
    {u"COUNTER ACTIVE", u"کاؤنٹر پر فعال", u"COUNTER PAR FAAL"},
    {u"Billing Record (%1 bills)", u"بلنگ ریکارڈ (%1 بل)", u"Billing record (%1 bill)"},
    {u"%1 bills \u2022 %2 share", u"%1 بل \u2022 %2 حصہ", u"%1 bill \u2022 %2 hissa"},
    {u"Last activity: %1 (%2)", u"آخری سرگرمی: %1 (%2)", u"Aakhri sargarmi: %1 (%2)"},
    {u"Generate New PIN", u"نیا پن بنائیں", u"Naya PIN banayein"},
    {u"Stop Access", u"رسائی بند کریں", u"Rasai band karein"},
    {u"Remove Cashier", u"کیشیئر ہٹائیں", u"Cashier hatayein"},
    {u"Could not change the cashier's access.", u"کیشیئر کی رسائی تبدیل نہیں ہو سکی۔", u"Cashier ki rasai tabdeel nahi ho saki."},
    {u"Could not remove the cashier.", u"کیشیئر ہٹایا نہیں جا سکا۔", u"Cashier hataya nahi ja saka."},
    // The detail panel.
    {u"%1 \u2014 Detailed Progress (%2)", u"%1 \u2014 تفصیلی کارکردگی (%2)", u"%1 \u2014 tafseeli karkardagi (%2)"},
    {u"Cashier Audit Summary", u"کیشیئر آڈٹ خلاصہ", u"Cashier audit khulasa"},
    {u"Test on Counter", u"کاؤنٹر پر آزمائیں", u"Counter par azmayein"},
    {u"Active on Counter", u"کاؤنٹر پر فعال", u"Counter par faal"},
    {u"Cashier PDF Record", u"کیشیئر PDF ریکارڈ", u"Cashier PDF record"},
    {u"Store Share", u"دکان میں حصہ", u"Dukaan mein hissa"},
    {u"Products Sold", u"فروخت شدہ اشیاء", u"Farokht shuda ashya"},
    {u"Returns (%1)", u"واپسی (%1)", u"Wapsi (%1)"},
    {u"Products Sold (%1)", u"فروخت شدہ اشیاء (%1)", u"Farokht shuda ashya (%1)"},
    {u"No product lines billed in %1.", u"%1 میں کوئی چیز بل نہیں ہوئی۔", u"%1 mein koi cheez bill nahi hui."},
    {u"Times: %1", u"اوقات: %1", u"Auqaat: %1"},
    {u"Bills: %1", u"بل: %1", u"Bill: %1"},
    {u"Qty %1", u"مقدار %1", u"Miqdar %1"},
    {u"Bills Billed by %1 (%2)", u"%1 کے بنائے بل (%2)", u"%1 ke banaye bill (%2)"},
    {u"No bills recorded in %1.", u"%1 میں کوئی بل درج نہیں۔", u"%1 mein koi bill darj nahi."},
    // The two removal questions.
    {u"This removes \"%1\" from the active cashier roster. Past sales bills remain safely in history.",
     u"اس سے \"%1\" فعال کیشیئر فہرست سے ہٹ جائے گا۔ پرانے بل تاریخ میں محفوظ رہیں گے۔",
     u"Is se \"%1\" faal cashier fehrist se hat jaye ga. Purane bill tareekh mein mehfooz rahein ge."},
    // A cashier device's page in place of the hub.
    {u"POS Only Access", u"صرف POS رسائی", u"Sirf POS rasai"},
    {u"Cashier Dashboard is reserved for the Business Owner.", u"کیشیئر ڈیش بورڈ صرف کاروبار کے مالک کے لیے ہے۔",
     u"Cashier dashboard sirf karobar ke malik ke liye hai."},
    {u"Return to POS Billing", u"POS بلنگ پر واپس جائیں", u"POS billing par wapas jayein"},
    // A bill row's payment method ("Card"; the other methods' words the counter screens give).
    {u"Card", u"کارڈ", u"Card"},
};
} // namespace

// Returns the hub's own rows only; texts it shares with other screens have to be found in their
// tables. Several keys differ only by a marker, such as "Products Sold" and "Products Sold (%1)",
// and the one with the marker needs a value before it is shown. In "Bills Billed by %1 (%2)" the
// Urdu columns keep the same numbers, so Ali and 7 Days give "Ali ke banaye bill (7 Days)" in
// Roman Urdu. Swapping the numbers in one column would swap the values in that language alone.
std::span<const ScreenText> cashierHubTexts()
{
    return kCashierHubTexts;
}

} // namespace tv::l10n
