// The recycle bin sheet: its note, search, section and date chips, item cards, empty states,
// restore messages and its date-range picker.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// "Party", "Stock", "Bills", "Today", "Last 7 days", "%1 items", "STOCK", "BILL", "EXPENSE",
// "STAFF", "Close", "Cancel" and "Apply" come from the tables before this one.
constexpr ScreenText kRecycleBinTexts[] = {
    {u"Recycle Bin", u"ری سائیکل بن", u"Recycle Bin (Koora Daan)"},
    {u"Items are stored for 30 days only. After 30 days, items are purged automatically. Restored items return to their exact section.",
     u"اشیاء صرف 30 دن رکھی جاتی ہیں۔ 30 دن بعد یہ خود بخود مٹ جاتی ہیں۔ واپس لائی گئی اشیاء اپنے اسی حصے میں لوٹتی ہیں۔",
     u"Items sirf 30 din rakhi jati hain. 30 din baad yeh khud ba khud mit jati hain. Wapas layi gayi items apne usi hissay mein lautti hain."},
    {u"Search deleted entries by title, amount...", u"حذف شدہ اندراج عنوان، رقم... سے تلاش کریں",
     u"Delete shuda entries title, raqam... se talash karein"},
    {u"Clear search", u"تلاش صاف کریں", u"Talash saaf karein"},
    {u"All Modules", u"تمام حصے", u"Tamam hissay"},
    {u"Cash & Expense", u"کیش اور خرچہ", u"Cash aur kharcha"},
    {u"All Time", u"تمام وقت", u"Tamam waqt"},
    {u"Custom Range", u"اپنی مدت", u"Apni muddat"},
    {u"DELETED ITEMS (30-DAY RETENTION)", u"حذف شدہ اشیاء (30 دن تک محفوظ)", u"DELETE SHUDA ITEMS (30 DIN TAK MEHFOOZ)"},
    {u"%1 item", u"%1 چیز", u"%1 item"},
    {u"%1 days left", u"%1 دن باقی", u"%1 din baqi"},
    {u"Deleted %1 min ago", u"%1 منٹ پہلے حذف ہوا", u"%1 minute pehle delete hua"},
    {u"Deleted %1 mins ago", u"%1 منٹ پہلے حذف ہوا", u"%1 minute pehle delete hua"},
    {u"Deleted %1 hr ago", u"%1 گھنٹہ پہلے حذف ہوا", u"%1 ghanta pehle delete hua"},
    {u"Deleted %1 hrs ago", u"%1 گھنٹے پہلے حذف ہوا", u"%1 ghantay pehle delete hua"},
    {u"Deleted %1 day ago", u"%1 دن پہلے حذف ہوا", u"%1 din pehle delete hua"},
    {u"Deleted %1 days ago", u"%1 دن پہلے حذف ہوا", u"%1 din pehle delete hua"},
    {u"Restore", u"واپس لائیں", u"Wapas layein"},
    {u"✓ Restored \"%1\" to its exact section!", u"✓ \"%1\" اپنے اسی حصے میں واپس آ گیا!", u"✓ \"%1\" apne usi hissay mein wapas aa gaya!"},
    {u"\"%1\" could not be restored.", u"\"%1\" واپس نہیں لایا جا سکا۔", u"\"%1\" wapas nahi laya ja saka."},
    {u"This kind of record cannot be put back.", u"اس قسم کا ریکارڈ واپس نہیں لایا جا سکتا۔", u"Is qisam ka record wapas nahi laya ja sakta."},
    {u"This item is no longer in the recycle bin.", u"یہ چیز اب ری سائیکل بن میں نہیں ہے۔", u"Yeh cheez ab Recycle Bin mein nahi hai."},
    {u"This item is already being restored.", u"یہ چیز پہلے ہی واپس لائی جا رہی ہے۔", u"Yeh cheez pehle hi wapas layi ja rahi hai."},
    {u"The record could not be put back. Please try again.", u"ریکارڈ واپس نہیں لایا جا سکا۔ دوبارہ کوشش کریں۔",
     u"Record wapas nahi laya ja saka. Dobara koshish karein."},
    {u"An entry without an amount cannot be put back.", u"رقم کے بغیر اندراج واپس نہیں لایا جا سکتا۔", u"Raqam ke baghair entry wapas nahi layi ja sakti."},
    {u"The product could not be added back.", u"پروڈکٹ واپس شامل نہیں ہو سکی۔", u"Product wapas shamil nahi ho saki."},
    {u"The bill could not be put back.", u"بل واپس نہیں لایا جا سکا۔", u"Bill wapas nahi laya ja saka."},
    {u"No matching deleted entries", u"کوئی ملتا جلتا حذف شدہ اندراج نہیں", u"Koi milti julti delete shuda entry nahi"},
    {u"Try adjusting your search query or section filters.", u"اپنی تلاش یا حصوں کے فلٹر بدل کر دیکھیں۔",
     u"Apni talash ya hisson ke filter badal kar dekhein."},
    {u"Recycle Bin is Empty", u"ری سائیکل بن خالی ہے", u"Recycle Bin khali hai"},
    {u"Deleted items appear here for 30 days before auto-purge.", u"حذف شدہ اشیاء خود بخود مٹنے سے پہلے 30 دن یہاں نظر آتی ہیں۔",
     u"Delete shuda items khud ba khud mitne se pehle 30 din yahan nazar aati hain."},
    {u"Reset All Filters", u"تمام فلٹر ختم کریں", u"Tamam filter khatam karein"},
    // The badges of the cards.
    {u"SUPPLIER", u"سپلائر", u"SUPPLIER"},
    {u"PARTY ENTRY", u"پارٹی اندراج", u"PARTY ENTRY"},
    {u"CUSTOMER", u"گاہک", u"GAHAK"},
    {u"CASHBOOK", u"کیش بک", u"CASH BOOK"},
    // The date-range picker.
    {u"Select Date Range", u"تاریخوں کی مدت چنیں", u"Tareekhon ki muddat chunein"},
    {u"Tap the first day, then the last.", u"پہلے دن پر دبائیں، پھر آخری دن پر۔", u"Pehle din par dabayein, phir aakhri din par."},
};
} // namespace

// Hands out the recycle bin's rows as they stand, in the table's order. The age texts are separate
// keys for one and for several: "Deleted %1 hr ago" and "Deleted %1 hrs ago" differ in Urdu and
// Roman Urdu too, while the two forms for minutes share one translation, as do those for days.
// Both rows of such a pair are still needed, because the English wording is the key. The "%1"
// stays in the row for the caller's number: with 5 in its place, "%1 days left" reads "5 days
// left", and in Roman Urdu "5 din baqi".
std::span<const ScreenText> recycleBinTexts()
{
    // The array turns into a span here, a pointer with a length taken from the array's type, so a
    // new row needs no count changed and nothing is copied. The table lives as long as the
    // program, so the span never dangles. Three rows spell out the 30 days as plain digits (the
    // note, the list heading and the empty state), in English, Urdu and Roman Urdu alike, so
    // another retention time means editing nine strings. Changing the English also changes the
    // key, so the code that asks for that text must change with it.
    return kRecycleBinTexts;
}

} // namespace tv::l10n
