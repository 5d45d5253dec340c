// The installments ledger: its overview, search, tabs, plan cards, delete dialog and snack bars.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Supplies the wording of the installments ledger screen, from its title and totals to the badges,
// menus and failure messages of its plans. A row is one text in English, Urdu script and Roman
// Urdu, and installmentsScreenTexts() gives the rows out as a read-only list. Some rows depend on
// each other: the empty-list hint quotes "+ New Plan", so renaming the "New Plan" row means
// changing the quoted words in the hint too, column by column.
constexpr ScreenText kInstallmentsScreenTexts[] = {
    {u"Installments Ledger (اقساط)", u"اقساط کا کھاتہ", u"Aqsaat ka Khata (اقساط)"},
    {u"EMI, BNPL & Installment Plans", u"ای ایم آئی، بی این پی ایل اور اقساط کے پلان", u"EMI, BNPL aur Aqsaat ke Plan"},
    {u"Share Portfolio Summary", u"پورٹ فولیو کا خلاصہ بھیجیں", u"Portfolio ka khulasa bhejein"},
    {u"Refresh Plans", u"پلان دوبارہ لوڈ کریں", u"Plan dobara load karein"},
    {u"New Plan", u"نیا پلان", u"Naya Plan"},
    {u"No installment plans to share", u"بھیجنے کے لیے اقساط کا کوئی پلان نہیں", u"Bhejne ke liye aqsaat ka koi plan nahi"},
    {u"Installments Overview", u"اقساط کا جائزہ", u"Aqsaat ka Jaiza"},
    {u"%1% Recovered", u"\u2066%1%\u2069 وصول", u"%1% wasool"},
    {u"Total Financed", u"کل فنانس", u"Kul Finance"},
    {u"Collected", u"وصول شدہ", u"Wasool Shuda"},
    {u"Remaining Due", u"بقیہ واجب", u"Baqaya Wajib"},
    {u"Overdue", u"تاخیر شدہ", u"Takheer Shuda"},
    {u"Overdue (%1)", u"تاخیر شدہ (%1)", u"Takheer Shuda (%1)"},
    {u"Search by customer, phone, item, or guarantor...", u"کسٹمر، فون، آئٹم یا ضامن سے تلاش کریں...",
     u"Customer, phone, item ya zamin se talash karein..."},
    {u"All Plans", u"تمام پلان", u"Tamam Plan"},
    {u"Completed", u"مکمل", u"Mukammal"},
    {u"No Installment Plans Found", u"اقساط کا کوئی پلان نہیں ملا", u"Aqsaat ka koi plan nahi mila"},
    {u"Tap \"+ New Plan\" to create a professional installment plan", u"اقساط کا پیشہ ورانہ پلان بنانے کے لیے \"+ نیا پلان\" دبائیں",
     u"Aqsaat ka professional plan banane ke liye \"+ Naya Plan\" dabayein"},
    {u"General Customer", u"عام کسٹمر", u"Aam Customer"},
    {u"Installment Item", u"قسط والی چیز", u"Qist wali cheez"},
    {u"%1/%2 Paid", u"%1/%2 ادا", u"%1/%2 ada"},
    {u"Share Statement", u"اسٹیٹمنٹ بھیجیں", u"Statement bhejein"},
    {u"Mark Completed", u"مکمل کر دیں", u"Mukammal kar dein"},
    {u"Delete Plan", u"پلان ڈیلیٹ کریں", u"Plan delete karein"},
    {u"MONTHLY", u"ماہانہ", u"MAHANA"},
    {u"WEEKLY", u"ہفتہ وار", u"HAFTA WAAR"},
    {u"BI_WEEKLY", u"دو ہفتہ وار", u"DO HAFTA WAAR"},
    {u"DAILY", u"روزانہ", u"ROZANA"},
    {u"%1 • %2 Payments", u"%1 • %2 ادائیگیاں", u"%1 • %2 adaigiyan"},
    {u"Guarantor: %1", u"ضامن: %1", u"Zamin: %1"},
    {u"%1% paid", u"\u2066%1%\u2069 ادا", u"%1% ada"},
    {u"%1 payments left", u"%1 ادائیگیاں باقی", u"%1 adaigiyan baqi"},
    {u"Total Plan", u"کل پلان", u"Kul Plan"},
    {u"Per Installment", u"فی قسط", u"Fi Qist"},
    {u"Remaining", u"بقیہ", u"Baqaya"},
    {u"⚠️ Overdue by %1 days! Due date was %2", u"⚠️ %1 دن کی تاخیر! مقررہ تاریخ %2 تھی", u"⚠️ %1 din ki takheer! Muqarrara tareekh %2 thi"},
    {u"⏳ Next Installment due on %1 (%2)", u"⏳ اگلی قسط %1 کو واجب (%2)", u"⏳ Agli qist %1 ko wajib (%2)"},
    {u"today", u"آج", u"aaj"},
    {u"in %1 days", u"%1 دن میں", u"%1 din mein"},
    {u"Pay %1", u"ادا کریں %1", u"Ada karein %1"},
    {u"Schedule", u"شیڈول", u"Schedule"},
    {u"Send WhatsApp Reminder", u"واٹس ایپ یاد دہانی بھیجیں", u"WhatsApp yaad dihani bhejein"},
    {u"Open WhatsApp chat", u"واٹس ایپ چیٹ کھولیں", u"WhatsApp chat kholein"},
    {u"Plan menu", u"پلان کا مینو", u"Plan ka menu"},
    {u"COMPLETED", u"مکمل", u"MUKAMMAL"},
    {u"OVERDUE (%1D)", u"تاخیر (%1 دن)", u"TAKHEER (%1 DIN)"},
    {u"ACTIVE", u"جاری", u"JARI"},
    {u"Delete Plan?", u"پلان ڈیلیٹ کریں؟", u"Plan delete karein?"},
    {u"Are you sure you want to delete this installment plan? This action cannot be undone.",
     u"کیا آپ واقعی اقساط کا یہ پلان ڈیلیٹ کرنا چاہتے ہیں؟ یہ عمل واپس نہیں ہو سکتا۔",
     u"Kya aap waqai aqsaat ka yeh plan delete karna chahte hain? Yeh amal wapas nahi ho sakta."},
    {u"The plan could not be marked completed.", u"پلان مکمل نہیں کیا جا سکا۔", u"Plan mukammal nahi kiya ja saka."},
    {u"The plan could not be deleted.", u"پلان ڈیلیٹ نہیں ہو سکا۔", u"Plan delete nahi ho saka."},
    {u"The text could not be shared: %1", u"متن بھیجا نہیں جا سکا: %1", u"Text bheja nahi ja saka: %1"},
};
} // namespace

// Gives access to the table without copying it. In "%1% Recovered" the first percent sign opens
// the mark and the second is printed, so 40 becomes "40% Recovered". The Urdu column wraps that
// part in U+2066 and U+2069, the Unicode left-to-right isolate and its end. Without them the
// right-to-left sentence around it could move the percent sign to the wrong side of the number.
// Keep the pair together: an isolate left open would reach on to the end of the paragraph.
std::span<const ScreenText> installmentsScreenTexts()
{
    // Rows that differ only in letter case are separate on purpose of display: "Completed" gives
    // "Mukammal" and "COMPLETED" gives "MUKAMMAL". A search that ignored case would mix them up.
    // "today" and "in %1 days" are in lower case and fit the brackets of the next-installment
    // line, as in "(in 3 days)".
    return kInstallmentsScreenTexts;
}

} // namespace tv::l10n
