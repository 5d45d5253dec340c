// The partnership dashboard and its live profit settlement.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Each row holds one text three times, told apart only by position: English, Urdu in its own
// script, Urdu in Latin letters. Two texts swapped still compile and put the wrong language in a
// field. A numbered marker has to appear in all three, as %1, %2 and %3 do for year, code and
// currency in the header row. Long texts are neighbouring literals that the compiler joins, so a
// piece ends with the space the next one needs ("net " before "profits are positive."). A comma
// belongs only between languages: leaving one out would run two languages together.
constexpr ScreenText kPartnershipDashboardTexts[] = {
    // Header and summary cards.
    {u"Financial Year: %1 • Code: %2 • Currency: %3", u"مالی سال: %1 • کوڈ: %2 • کرنسی: %3", u"Maali saal: %1 • Code: %2 • Currency: %3"},
    {u"CLOSED", u"بند", u"BAND"},
    {u"Total Active Partners", u"کل فعال شراکت دار", u"Kul faal shirakat daar"},
    {u"Total Partnership Capital", u"شراکت کا کل سرمایہ", u"Shirakat ka kul sarmaya"},
    {u"Profit Sharing Policy", u"منافع کی تقسیم کی پالیسی", u"Munafa ki taqseem ki policy"},
    {u"Total Payouts Disbursed", u"کل ادا شدہ رقوم", u"Kul ada shuda raqoom"},
    {u"Quick Operations", u"فوری کام", u"Fori kaam"},
    {u"Record Capital", u"سرمایہ درج کریں", u"Sarmaya darj karein"},
    {u"Calculate Profit", u"منافع کا حساب", u"Munafa ka hisaab"},
    {u"Disburse Payout", u"ادائیگی کریں", u"Adaigi karein"},
    {u"Recent Capital Movements", u"سرمائے کی حالیہ نقل و حرکت", u"Sarmaye ki haaliya naql o harkat"},
    {u"No capital transactions recorded yet.", u"ابھی تک سرمائے کا کوئی لین دین درج نہیں۔", u"Abhi tak sarmaye ka koi len den darj nahi."},
    // Live card.
    {u"Live Talvoro Profit Engine", u"لائیو تالورو منافع انجن", u"Live Talvoro munafa engine"},
    {u"REAL-TIME CASH STREAM", u"لمحہ بہ لمحہ نقدی", u"LAMHA BA LAMHA NAQDI"},
    {u"Today Cash In", u"آج نقد آمد", u"Aaj naqd aamad"},
    {u"Today Cash Out", u"آج نقد خرچ", u"Aaj naqd kharch"},
    {u"Today Live Profit", u"آج کا لائیو منافع", u"Aaj ka live munafa"},
    {u"Period Net Distributable Profit", u"مدت کا قابل تقسیم خالص منافع", u"Muddat ka qabil-e-taqseem khalis munafa"},
    {u"Settle & Distribute Live Profit", u"لائیو منافع طے کر کے تقسیم کریں", u"Live munafa tay kar ke taqseem karein"},
    // Settle dialog.
    {u"Captures real-time cash flow from Talvoro Cash Book to calculate and distribute earned net profits to partners:",
     u"تالورو کیش بک سے لمحہ بہ لمحہ نقدی لے کر کمایا ہوا خالص منافع شراکت داروں میں حساب کر کے تقسیم کرتا ہے:",
     u"Talvoro cash book se lamha ba lamha naqdi le kar kamaya hua khalis munafa shirakat daaron mein hisaab kar ke taqseem karta hai:"},
    {u"Total Cash Inflow:", u"کل نقد آمد:", u"Kul naqd aamad:"},
    {u"Total Cash Outflow:", u"کل نقد خرچ:", u"Kul naqd kharch:"},
    {u"Already Settled & Distributed:", u"پہلے سے طے اور تقسیم شدہ:", u"Pehle se tay aur taqseem shuda:"},
    {u"Net Distributable Profit:", u"قابل تقسیم خالص منافع:", u"Qabil-e-taqseem khalis munafa:"},
    {u"Retained Reserve % (Business Reinvestment)", u"محفوظ ریزرو % (کاروبار میں دوبارہ سرمایہ کاری)",
     u"Mehfooz reserve % (karobar mein dobara sarmaya kaari)"},
    {u"Portion kept in business before dividing among partners", u"شراکت داروں میں تقسیم سے پہلے کاروبار میں رکھا جانے والا حصہ",
     u"Shirakat daaron mein taqseem se pehle karobar mein rakha jane wala hissa"},
    {u"Reserved in Business:", u"کاروبار میں محفوظ:", u"Karobar mein mehfooz:"},
    {u"To Divide to Partners:", u"شراکت داروں میں تقسیم کے لیے:", u"Shirakat daaron mein taqseem ke liye:"},
    {u"No distributable profit in current period (Operating Outflow >= Inflow or already settled). Profits can only be settled when net "
     u"profits are positive.",
     u"موجودہ مدت میں کوئی قابل تقسیم منافع نہیں (خرچ آمد کے برابر یا زیادہ ہے، یا پہلے ہی طے ہو چکا)۔ منافع صرف تب طے ہو سکتا ہے جب خالص "
     u"منافع مثبت ہو۔",
     u"Maujooda muddat mein koi qabil-e-taqseem munafa nahi (kharch aamad ke barabar ya zyada hai, ya pehle hi tay ho chuka). Munafa sirf "
     u"tab tay ho sakta hai jab khalis munafa musbat ho."},
    {u"Confirm & Distribute", u"تصدیق کر کے تقسیم کریں", u"Tasdeeq kar ke taqseem karein"},
    {u"Nothing is left to settle: this month's cash profit has been settled already.",
     u"طے کرنے کو کچھ باقی نہیں: اس مہینے کا نقد منافع پہلے ہی طے ہو چکا ہے۔", u"Tay karne ko kuch baqi nahi: is mahine ka naqd munafa pehle hi tay ho chuka hai."},
    {u"The calculation \"%1\" was saved as approved but not distributed: %2 It can be distributed from Profit & Loss.",
     u"حساب \"%1\" منظور شدہ کے طور پر محفوظ ہو گیا لیکن تقسیم نہیں ہوا: %2 اسے نفع و نقصان سے تقسیم کیا جا سکتا ہے۔",
     u"Hisaab \"%1\" manzoor shuda ke taur par mehfooz ho gaya lekin taqseem nahi hua: %2 Ise nafa o nuqsan se taqseem kiya ja sakta hai."},
    {u"Live profit of %1 distributed to %2 partners successfully!", u"%1 کا لائیو منافع %2 شراکت داروں میں کامیابی سے تقسیم ہو گیا!",
     u"%1 ka live munafa %2 shirakat daaron mein kamyabi se taqseem ho gaya!"},
};
} // namespace

// Hands out the rows as raw templates, so markers are still unfilled when a caller reads them. In
// the row about a calculation saved as approved but not distributed, a new sentence follows %2
// directly, so the reason put there must bring its own full stop. The percent sign in "Retained
// Reserve % (Business Reinvestment)" has no digit after it and is plain text, not a marker. Labels
// such as "Total Cash Inflow:" carry their colon, so the figure beside them must not add another.
std::span<const ScreenText> partnershipDashboardTexts()
{
    // The array lives at namespace scope and so exists for the whole run of the program, which
    // keeps the returned view valid however long a caller holds it. A view of an array local to
    // this function would dangle as soon as the function returned.
    return kPartnershipDashboardTexts;
}

} // namespace tv::l10n
