// The settings page, its app-lock, language and currency sheets, the business profile dialog
// and the delete and lock messages they show.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// The place of "%1" shifts with the language: "App Lock set to %1" has it at the end, while the
// Roman Urdu "App Lock %1 par set ho gaya" has it in the middle. The value must therefore go into
// the translated text, not be joined on behind it. "No currency found for " works the other way:
// it has no "%1" and ends in a space in every form, ready for the search words to follow. Without
// that space the two would run together.
constexpr ScreenText kSettingsTexts[] = {
    {u"My Account Profile", u"میرا اکاؤنٹ پروفائل", u"Mera Account Profile"},
    {u"Business Profile & Address", u"کاروباری پروفائل اور پتہ", u"Karobari Profile aur Pata"},
    {u"Set shop name, phone & receipt address", u"دکان کا نام، فون اور رسید کا پتہ درج کریں", u"Dukan ka naam, phone aur raseed ka pata darj karein"},
    {u"Owner Cashier Hub", u"مالک کیشیئر ہب", u"Malik Cashier Hub"},
    {u"Allocate cashiers, time slots, 4-digit PINs, shift compare & tracking", u"کیشیئرز، وقت کے سلاٹ، 4 ہندسوں کے پن، شفٹ کا موازنہ اور ٹریکنگ", u"Cashiers, time slots, 4-digit PIN, shift muqabla aur tracking"},
    {u"Pair POS cashiers, manage PINs & active devices", u"پی او ایس کیشیئرز جوڑیں، پن اور فعال ڈیوائسز سنبھالیں", u"POS cashiers jorein, PIN aur active devices sambhalein"},
    {u"Paper size, barcode scan & receipt layout", u"کاغذ کا سائز، بارکوڈ اسکین اور رسید کا خاکہ", u"Kaghaz ka size, barcode scan aur raseed ka layout"},
    {u"Calibrate any printer, margins, 39–400 item preview & multi-page setup", u"کسی بھی پرنٹر کی درستگی، حاشیے، 39–400 اشیاء کا پیش منظر اور کثیر صفحہ سیٹ اپ", u"Kisi bhi printer ki calibration, margins, 39–400 item preview aur multi-page setup"},
    {u"Configure shelf tags, thermal & A4 stickers", u"شیلف ٹیگز، تھرمل اور A4 اسٹیکرز ترتیب دیں", u"Shelf tags, thermal aur A4 stickers set karein"},
    {u"Sign out of Talvoro on this device", u"اس ڈیوائس پر Talvoro سے سائن آؤٹ کریں", u"Is device par Talvoro se sign out karein"},
    {u"Not available on this device", u"اس ڈیوائس پر دستیاب نہیں", u"Is device par dastiyab nahi"},
    {u"Enter your current 4-digit PIN to change the app lock", u"ایپ لاک بدلنے کے لیے اپنا موجودہ 4 ہندسوں کا پن درج کریں", u"App lock badalne ke liye apna maujooda 4-digit PIN darj karein"},
    {u"Confirm", u"تصدیق کریں", u"Tasdeeq Karein"},
    {u"App Lock set to %1", u"ایپ لاک: %1", u"App Lock %1 par set ho gaya"},
    {u"Set a PIN first: the lock turns on once it is saved.", u"پہلے پن بنائیں: محفوظ ہوتے ہی لاک چالو ہو جائے گا۔", u"Pehle PIN banayein: save hotay hi lock on ho jayega."},
    {u"Fingerprint is not available on this device", u"اس ڈیوائس پر فنگر پرنٹ دستیاب نہیں", u"Is device par fingerprint dastiyab nahi"},
    {u"Currency set to %1", u"کرنسی: %1", u"Currency %1 set ho gayi"},
    {u"Search currency (e.g. USD, Rupee, Dollar, €)...", u"کرنسی تلاش کریں (مثلاً USD، روپیہ، ڈالر، €)...", u"Currency talash karein (maslan USD, Rupee, Dollar, €)..."},
    {u"No currency found for ", u"کوئی کرنسی نہیں ملی: ", u"Koi currency nahi mili: "},
    {u"Try searching by country or currency code", u"ملک یا کرنسی کوڈ سے تلاش کریں", u"Mulk ya currency code se talash karein"},
    {u"No active business found", u"کوئی فعال کاروبار نہیں ملا", u"Koi active karobar nahi mila"},
    {u"Are you sure you want to delete this business? All data will be permanently removed and cannot be recovered.", u"کیا آپ واقعی یہ کاروبار حذف کرنا چاہتے ہیں؟ تمام ڈیٹا ہمیشہ کے لیے ختم ہو جائے گا اور واپس نہیں آ سکے گا۔", u"Kya aap waqai yeh karobar khatam karna chahte hain? Tamam data hamesha ke liye khatam ho jayega aur wapas nahi aa sakega."},
    {u"Business deleted", u"کاروبار حذف ہو گیا", u"Karobar khatam ho gaya"},
    {u"The business was not deleted.", u"کاروبار حذف نہیں ہوا۔", u"Karobar khatam nahi hua."},
    {u"Contact support to delete your account", u"اپنا اکاؤنٹ حذف کروانے کے لیے سپورٹ سے رابطہ کریں", u"Apna account khatam karwane ke liye support se rabta karein"},
    {u"Business Logo (Shown on Bills & Z-Reports)", u"کاروباری لوگو (بلوں اور زیڈ رپورٹس پر)", u"Karobari Logo (Bills aur Z-Reports par)"},
    {u"Phone Number (Shown on Receipts)", u"فون نمبر (رسیدوں پر)", u"Phone Number (Raseedon par)"},
    {u"Shop / Business Address (Shown on Receipts)", u"دکان / کاروبار کا پتہ (رسیدوں پر)", u"Dukan / Karobar ka Pata (Raseedon par)"},
    {u"Business Category", u"کاروباری زمرہ", u"Karobari Category"},
    {u"Business name is required", u"کاروبار کا نام ضروری ہے", u"Karobar ka naam zaroori hai"},
    {u"Permission denied", u"اجازت نہیں", u"Ijazat nahi"},
    {u"Unsupported image format. Choose JPG/PNG.", u"تصویر کی یہ قسم قابل قبول نہیں۔ JPG/PNG منتخب کریں۔", u"Yeh tasveer format nahi chalta. JPG/PNG chunein."},
    {u"✓ Business profile & logo updated", u"✓ کاروباری پروفائل اور لوگو اپ ڈیٹ ہو گئے", u"✓ Karobari profile aur logo update ho gaye"},
    {u"The business profile was not saved. Please try again.", u"کاروباری پروفائل محفوظ نہیں ہوئی۔ دوبارہ کوشش کریں۔", u"Karobari profile save nahi hui. Dobara koshish karein."},
};
} // namespace

// Gives the rows for the settings page and its sheets in one view. Limits are written into the
// wording rather than filled in: the PIN texts say 4 digits, the printer text says 39–400 items
// and the image message names JPG/PNG. If one of these limits changes, the English key, the Urdu
// and the Roman Urdu must be edited together with the code that asks for the key. The range uses a
// long dash, so typing it with a plain hyphen gives a different key.
std::span<const ScreenText> settingsTexts()
{
    // No row is copied; the span borrows the constant array, which outlives every caller. Outcomes
    // have a row for each result, such as "Business deleted" beside "The business was not
    // deleted.", and the profile likewise has one text for saved and one for not saved. A new
    // outcome needs its own row with all three forms filled in, because a form left out of the
    // braces becomes a null pointer without a compile error.
    return kSettingsTexts;
}

} // namespace tv::l10n
