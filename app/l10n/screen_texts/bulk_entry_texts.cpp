// The quick stock entry's texts: its cards, the save and its messages, the CSV format dialog and
// the import's progress and summary.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Columns are English, Urdu script and Urdu in Latin letters. Markers are numbered because the
// languages order them differently: for 3 saved of 5, "Saved %1 of %2 items" reads "Saved 3 of 5
// items", while the Latin Urdu "%2 mein se %1 items" reads "5 mein se 3 items". The number
// therefore has to follow the meaning, not the place in the sentence. Two messages tell the user
// to press Save and quote the button in each language, "Mehfooz Karein" in Latin Urdu, so renaming
// the "Save (%1)" button means changing those messages too.
constexpr ScreenText kBulkEntryTexts[] = {
    {u"Quick Bulk Entry & Audit", u"فوری بلک اندراج اور آڈٹ", u"Fauri Bulk Entry aur Audit"},
    {u"CSV Import", u"سی ایس وی امپورٹ", u"CSV Import"},
    {u"Save All", u"سب محفوظ کریں", u"Sab Mehfooz Karein"},
    {u"Save (%1)", u"محفوظ کریں (%1)", u"Mehfooz Karein (%1)"},
    {u"Filter by item, barcode, SKU, brand...", u"آئٹم، بارکوڈ، ایس کے یو، برانڈ سے فلٹر کریں...", u"Item, barcode, SKU, brand se filter karein..."},
    {u"No items found.", u"کوئی آئٹم نہیں ملا۔", u"Koi item nahi mila."},
    {u"Low Alert", u"کم اسٹاک الرٹ", u"Kam Stock Alert"},
    {u"Rack", u"ریک", u"Rack"},
    {u"Barcode", u"بارکوڈ", u"Barcode"},
    {u"No changes to save yet.", u"ابھی محفوظ کرنے کے لیے کوئی تبدیلی نہیں۔", u"Abhi mehfooz karne ke liye koi tabdeeli nahi."},
    {u"Saved %1 items.", u"%1 آئٹمز محفوظ ہو گئے۔", u"%1 items mehfooz ho gaye."},
    {u"Nothing saved: this device does not have Edit permission.", u"کچھ محفوظ نہیں ہوا: اس ڈیوائس کو ترمیم کی اجازت نہیں۔",
     u"Kuch mehfooz nahi hua: is device ko tarmeem ki ijazat nahi."},
    {u"Saved %1 of %2 items. The rest could not be saved on this PC; press Save to try again.",
     u"%2 میں سے %1 آئٹمز محفوظ ہوئے۔ باقی اس پی سی پر محفوظ نہیں ہو سکے؛ دوبارہ کوشش کے لیے محفوظ کریں دبائیں۔",
     u"%2 mein se %1 items mehfooz hue. Baqi is PC par mehfooz nahi ho sake; dobara koshish ke liye Mehfooz Karein dabayein."},
    {u"Stock not changed for %1: it moved after you typed it (a sale or another count). The card shows the new figure.",
     u"%1 کا اسٹاک نہیں بدلا: آپ کے لکھنے کے بعد یہ بدل گیا (فروخت یا دوسری گنتی)۔ کارڈ نیا عدد دکھا رہا ہے۔",
     u"%1 ka stock nahi badla: aap ke likhne ke baad yeh badal gaya (farokht ya doosri ginti). Card naya adad dikha raha hai."},
    {u"The changed items could not be read on this PC; press Save to try again.",
     u"بدلے گئے آئٹمز اس پی سی پر پڑھے نہیں جا سکے؛ دوبارہ کوشش کے لیے محفوظ کریں دبائیں۔",
     u"Badle gaye items is PC par parhe nahi ja sake; dobara koshish ke liye Mehfooz Karein dabayein."},
    {u"Not a number, old value kept: %1", u"عدد نہیں، پرانی قیمت برقرار: %1", u"Adad nahi, purani value barqarar: %1"},
    {u"Opening Stock CSV Format", u"ابتدائی اسٹاک سی ایس وی فارمیٹ", u"Opening Stock CSV Format"},
    {u"Column order:", u"کالموں کی ترتیب:", u"Columns ki tarteeb:"},
    {u"Example row:", u"مثال کی قطار:", u"Misaal ki qataar:"},
    {u"A cell holding a comma goes in double quotes. A row with the barcode, SKU or name of an item you have updates that item.",
     u"کوما والا خانہ ڈبل کوٹس میں لکھیں۔ جس قطار کا بارکوڈ، ایس کے یو یا نام آپ کے کسی آئٹم سے ملے، وہ اسی آئٹم کو اپ ڈیٹ کرتی ہے۔",
     u"Comma wala khana double quotes mein likhein. Jis qataar ka barcode, SKU ya naam aap ke kisi item se mile, woh usi item ko update karti hai."},
    {u"Select CSV", u"سی ایس وی منتخب کریں", u"CSV Muntakhib Karein"},
    {u"This file could not be read.", u"یہ فائل پڑھی نہیں جا سکی۔", u"Yeh file parhi nahi ja saki."},
    {u"Reading file…", u"فائل پڑھی جا رہی ہے…", u"File parhi ja rahi hai…"},
    {u"Importing %1 / %2…", u"امپورٹ ہو رہا ہے %1 / %2…", u"Import ho raha hai %1 / %2…"},
    {u"CSV import error: ", u"سی ایس وی امپورٹ میں خرابی: ", u"CSV import mein kharabi: "},
    {u"CSV needs header row + at least 1 product row.", u"سی ایس وی میں ہیڈر کی قطار اور کم از کم 1 پراڈکٹ کی قطار ہونی چاہیے۔",
     u"CSV mein header ki qataar aur kam az kam 1 product ki qataar honi chahiye."},
    {u"Imported %1 items (%2 new, %3 updated).", u"%1 آئٹمز امپورٹ ہوئے (%2 نئے، %3 اپ ڈیٹ)۔", u"%1 items import hue (%2 naye, %3 update)."},
    {u"%1 rows skipped:", u"%1 قطاریں چھوڑ دی گئیں:", u"%1 qataarein chhor di gayin:"},
    {u"line %1 (%2)", u"لائن %1 (%2)", u"line %1 (%2)"},
    {u"and %1 more", u"اور %1 مزید", u"aur %1 mazeed"},
    {u"no name", u"نام نہیں", u"naam nahi"},
    {u"no selling price", u"فروخت کی قیمت نہیں", u"farokht ki qeemat nahi"},
    {u"unreadable number", u"ناقابلِ فہم عدد", u"na-qabil-e-fehm adad"},
    {u"a number far larger than any a shop keeps", u"کسی دکان کے کسی بھی عدد سے کہیں بڑا عدد", u"kisi dukaan ke kisi bhi adad se kahin bara adad"},
    {u"a text longer than %1 characters", u"%1 حروف سے لمبی تحریر", u"%1 huroof se lambi tehreer"},
    {u"a quote mark that does not close its cell", u"ایسا کوٹ نشان جو اپنا خانہ بند نہیں کرتا", u"aisa quote nishan jo apna khana band nahi karta"},
    {u"This is not a CSV file.", u"یہ سی ایس وی فائل نہیں ہے۔", u"Yeh CSV file nahi hai."},
    {u"%1 rows repeat an item of an earlier row and were merged into it:", u"%1 قطاریں پچھلی قطار کا آئٹم دہراتی ہیں اور اسی میں ملا دی گئیں:",
     u"%1 qataarein pichli qataar ka item dohrati hain aur usi mein mila di gayin:"},
    {u"line %1", u"لائن %1", u"line %1"},
    {u"%1 rows not imported: this device may not add or edit items.", u"%1 قطاریں امپورٹ نہیں ہوئیں: اس ڈیوائس کو آئٹمز شامل یا ترمیم کرنے کی اجازت نہیں۔",
     u"%1 qataarein import nahi huin: is device ko items shamil ya tarmeem karne ki ijazat nahi."},
    {u"%1 rows could not be saved on this PC.", u"%1 قطاریں اس پی سی پر محفوظ نہیں ہو سکیں۔", u"%1 qataarein is PC par mehfooz nahi ho sakin."},
};
} // namespace

std::span<const ScreenText> bulkEntryTexts()
{
    // The span is a pointer and a length into static storage, so it may be kept after the call.
    // Its length follows the table, which means rows can be added or removed above without
    // touching this function.
    return kBulkEntryTexts;
}

} // namespace tv::l10n
