// The new sale bill: its frame, the catalogue pane and the ways a line gets onto the bill.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Supplies the wording around the product catalogue of a new sale bill and the messages shown as
// items are scanned or added. Each row is one text in English, Urdu script and Roman Urdu, and
// newBillTexts() gives the rows out as a read-only list. Some rows are parts of others: the
// lower-case "the stored product list could not be read" can stand as the %1 of "Error loading
// products: %1" and give one sentence.
constexpr ScreenText kNewBillTexts[] = {
    // The frame.
    {u"Clear All Items", u"تمام اشیاء ہٹائیں", u"Tamam ashya hatayein"},
    {u"RETAIL PRICE", u"پرچون قیمت", u"PARCHOON QEEMAT"},
    {u"Products & Barcode", u"پروڈکٹس اور بارکوڈ", u"Products aur barcode"},
    {u"Bill Cart (%1)", u"بل کارٹ (%1)", u"Bill cart (%1)"},
    {u"%1 Items", u"%1 اشیاء", u"%1 ashya"},
    {u"Review & Save Bill", u"جائزہ لیں اور بل محفوظ کریں", u"Jaiza lein aur bill mehfooz karein"},
    // The catalogue pane.
    {u"Scan barcode (e.g. 5*8960...) or search item, SKU, brand...", u"بارکوڈ اسکین کریں (مثلاً 5*8960...) یا آئٹم، ایس کے یو، برانڈ تلاش کریں...",
     u"Barcode scan karein (maslan 5*8960...) ya item, SKU, brand talash karein..."},
    {u"Custom", u"کسٹم", u"Custom"},
    {u"Item", u"آئٹم", u"Item"},
    {u"Add as Custom Bill Item", u"کسٹم بل آئٹم کے طور پر شامل کریں", u"Custom bill item ke taur par shamil karein"},
    {u"Error loading products: %1", u"پروڈکٹس لوڈ کرنے میں خرابی: %1", u"Products load karne mein kharabi: %1"},
    {u"the stored product list could not be read", u"محفوظ پروڈکٹ فہرست پڑھی نہ جا سکی", u"mehfooz product fehrist parhi na ja saki"},
    {u"No products match \"%1\"", u"\"%1\" سے کوئی پروڈکٹ نہیں ملی", u"\"%1\" se koi product nahi mili"},
    {u"%1 var", u"%1 قسمیں", u"%1 qismein"},
    {u"Service", u"سروس", u"Service"},
    {u"Stk %1", u"اسٹاک %1", u"Stk %1"},
    {u"Select Variant - %1", u"قسم منتخب کریں - %1", u"Qism chunein - %1"},
    {u"Stock: %1", u"اسٹاک: %1", u"Stock: %1"},
    // Lines onto the bill.
    {u"Stock limit reached for %1 (%2 in stock)", u"%1 کا اسٹاک ختم (%2 اسٹاک میں)", u"%1 ka stock limit poora (%2 stock mein)"},
    {u"Added %1x %2", u"%1x %2 شامل", u"%1x %2 shamil"},
    {u"No item matched barcode/SKU \"%1\"", u"بارکوڈ/ایس کے یو \"%1\" سے کوئی آئٹم نہیں ملا", u"Barcode/SKU \"%1\" se koi item nahi mila"},
    {u"Scan Product or Slip QR", u"پروڈکٹ یا رسید کا QR اسکین کریں", u"Product ya raseed ka QR scan karein"},
    {u"Continuous auto-add for 2D/USB/Bluetooth scanners & camera", u"2D/یو ایس بی/بلوٹوتھ اسکینر اور کیمرے سے مسلسل خودکار اندراج",
     u"2D/USB/Bluetooth scanner aur camera se musalsal khudkar andraj"},
};
} // namespace

// Passes on the rows without copying them. Letters that touch a mark are printed as they are:
// "Added %1x %2" with 3 and Tea gives "Added 3x Tea".
std::span<const ScreenText> newBillTexts()
{
    // The stock-limit text takes the item as %1 and the quantity as %2 in every column, so
    // swapping the two values would still produce a sentence, only a wrong one.
    return kNewBillTexts;
}

} // namespace tv::l10n
