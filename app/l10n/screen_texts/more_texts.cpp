// The More tab, its business card and edit sheet, its follow-us buttons and the sign-out questions.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Supplies the wording of the More tab, the business profile form and the questions asked before
// signing out. Each row has the text in English, then Urdu script, then Roman Urdu, and
// moreTexts() passes the whole list on as a read-only view. The rows hold no logic: which message
// appears, and with what value in its %1, is settled by the code that shows it.
constexpr ScreenText kMoreTexts[] = {
    {u"Business", u"کاروبار", u"Karobar"},
    {u"Since ", u"از ", u"Se "},
    {u"N/A", u"دستیاب نہیں", u"Dastiyab nahi"},
    {u"Switch business", u"کاروبار بدلیں", u"Karobar badlein"},
    {u"Voucher System & Ledgers", u"واؤچر سسٹم اور کھاتے", u"Voucher System aur Khatay"},
    {u"Accounting Reports (Day Book, Trial Balance)", u"اکاؤنٹنگ رپورٹس (روزنامچہ، ٹرائل بیلنس)", u"Accounting Reports (Roznamcha, Trial Balance)"},
    {u"Business Partnership Module", u"کاروباری شراکت داری ماڈیول", u"Karobari Shirakat Dari Module"},
    {u"Follow us on", u"ہمیں فالو کریں", u"Humein follow karein"},
    {u"Version: %1", u"ورژن: %1", u"Version: %1"},
    {u"Chat with support", u"سپورٹ سے بات کریں", u"Support se baat karein"},
    {u"Our page", u"ہمارا صفحہ", u"Hamara safha"},
    {u"Video guides", u"ویڈیو رہنمائی", u"Video rehnumai"},
    {u"Edit Business Profile", u"کاروباری پروفائل میں ترمیم", u"Karobari Profile mein Tarmeem"},
    {u"Tap logo to upload business logo", u"کاروبار کا لوگو اپ لوڈ کرنے کے لیے لوگو پر ٹیپ کریں", u"Karobar ka logo upload karne ke liye logo par tap karein"},
    {u"Business Category / Type", u"کاروبار کی قسم", u"Karobar ki Qisam"},
    {u"e.g. General Store, Pharmacy, Clothing", u"مثلاً جنرل اسٹور، فارمیسی، کپڑے", u"Maslan General Store, Pharmacy, Kapray"},
    {u"Business Address", u"کاروبار کا پتہ", u"Karobar ka Pata"},
    {u"Save Business Changes", u"کاروباری تبدیلیاں محفوظ کریں", u"Karobari Tabdeeliyan Mehfooz Karein"},
    {u"Please enter a business name", u"براہ کرم کاروبار کا نام درج کریں", u"Barah-e-karam karobar ka naam darj karein"},
    {u"✓ Business details & logo updated successfully!", u"✓ کاروبار کی تفصیلات اور لوگو کامیابی سے اپ ڈیٹ ہو گئے!",
     u"✓ Karobar ki tafseelat aur logo kamyabi se update ho gaye!"},
    {u"Logo not uploaded; the other changes were saved", u"لوگو اپ لوڈ نہیں ہوا؛ باقی تبدیلیاں محفوظ ہو گئیں",
     u"Logo upload nahi hua; baqi tabdeeliyan mehfooz ho gayin"},
    {u"The business could not be saved. Please try again.", u"کاروبار محفوظ نہیں ہو سکا۔ دوبارہ کوشش کریں۔",
     u"Karobar mehfooz nahi ho saka. Dobara koshish karein."},
    {u"Are you sure you want to logout from this device?", u"کیا آپ واقعی اس ڈیوائس سے لاگ آؤٹ کرنا چاہتے ہیں؟",
     u"Kya aap waqai is device se logout karna chahte hain?"},
    {u"Unsynced changes", u"غیر سنک شدہ تبدیلیاں", u"Ghair sync shuda tabdeeliyan"},
    {u"Sync now", u"ابھی سنک کریں", u"Abhi sync karein"},
    {u"1 change has not been synced yet. Sync it before you logout, so it is not lost.",
     u"1 تبدیلی ابھی سنک نہیں ہوئی۔ لاگ آؤٹ سے پہلے اسے سنک کریں تاکہ یہ ضائع نہ ہو۔",
     u"1 tabdeeli abhi sync nahi hui. Logout se pehle ise sync karein taake yeh zaya na ho."},
    {u"%1 changes have not been synced yet. Sync them before you logout, so they are not lost.",
     u"%1 تبدیلیاں ابھی سنک نہیں ہوئیں۔ لاگ آؤٹ سے پہلے انہیں سنک کریں تاکہ یہ ضائع نہ ہوں۔",
     u"%1 tabdeeliyan abhi sync nahi huin. Logout se pehle inhein sync karein taake yeh zaya na hon."},
    {u"The last sync did not finish. Check the connection and try again.", u"پچھلا سنک مکمل نہیں ہوا۔ کنکشن چیک کریں اور دوبارہ کوشش کریں۔",
     u"Pichla sync mukammal nahi hua. Connection check karein aur dobara koshish karein."},
};
} // namespace

// Exposes the table without giving callers a way to change it. The warning about unsynced changes
// has two rows because the grammar differs in all three languages: one is fixed at "1 change has
// not been synced yet", the other takes a count, so %1 = 3 gives "3 changes have not been synced
// yet". Using the second for a single change would read "1 changes have". The "Since " row ends in
// a space that separates it from what follows.
std::span<const ScreenText> moreTexts()
{
    // Long rows are broken between columns, never inside a text. Adjacent string literals are
    // joined by the compiler, so a comma lost at such a break would merge two languages into one
    // string and leave the row a column short. The failed logo upload has its own row because the
    // other changes are saved in that case.
    return kMoreTexts;
}

} // namespace tv::l10n
