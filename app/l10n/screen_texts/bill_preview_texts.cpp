// The bill preview: its app bar, printer panel and actions.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Columns are English, Urdu script and Urdu in Latin letters. Units are part of the text, so the
// numbers go in bare: 4, 4 and 48 turn the margins row into "Margins L/R: 4/4mm · Cols 48", where
// one "mm" serves both margins. Keep each marker's number when translating, since it says which
// value goes there; swapping %1 and %2 in one column would exchange left and right in that
// language alone. In the "Sent Bill" row the Urdu columns put %1 and %2 side by side, so the blank
// between them is what separates the bill number from the receiver.
constexpr ScreenText kBillPreviewTexts[] = {
    // The app bar.
    {u"Printer & Bluetooth Setup Guide", u"پرنٹر اور بلوٹوتھ سیٹ اپ گائیڈ", u"Printer aur Bluetooth setup guide"},
    {u"Printer Studio Settings", u"پرنٹر اسٹوڈیو سیٹنگز", u"Printer Studio settings"},
    {u"Quick Thermal Print", u"فوری تھرمل پرنٹ", u"Fori thermal print"},
    // The printer panel.
    {u"Printer Studio: %1mm Roll · Safe %2mm · Est %3mm", u"پرنٹر اسٹوڈیو: %1mm رول · محفوظ %2mm · اندازاً %3mm",
     u"Printer Studio: %1mm roll · Mehfooz %2mm · Andazan %3mm"},
    {u"Printer Studio: %1 Multi-Page · ~%2 pg", u"پرنٹر اسٹوڈیو: %1 کئی صفحات · ~%2 صفحے", u"Printer Studio: %1 kai safhaat · ~%2 safhe"},
    {u"Margins L/R: %1/%2mm · Cols %3", u"حاشیے بائیں/دائیں: %1/%2mm · کالم %3", u"Hashiye baen/daen: %1/%2mm · Column %3"},
    {u"Guide", u"گائیڈ", u"Guide"},
    {u"Configure", u"ترتیب دیں", u"Tarteeb dein"},
    {u"Detecting USB / Bluetooth printers...", u"USB / بلوٹوتھ پرنٹر تلاش ہو رہے ہیں...", u"USB / Bluetooth printer talash ho rahe hain..."},
    {u"Select USB / Bluetooth Thermal Printer >", u"USB / بلوٹوتھ تھرمل پرنٹر منتخب کریں >", u"USB / Bluetooth thermal printer muntakhib karein >"},
    {u"Thermal Printer: %1 (Tap to change)", u"تھرمل پرنٹر: %1 (بدلنے کے لیے ٹیپ کریں)", u"Thermal printer: %1 (badalne ke liye tap karein)"},
    {u"Edit Bill", u"بل میں ترمیم", u"Bill mein tarmeem"},
    {u"Share on WhatsApp", u"واٹس ایپ پر بھیجیں", u"WhatsApp par bhejein"},
    {u"Download Bill", u"بل ڈاؤن لوڈ کریں", u"Bill download karein"},
    {u"SAVING...", u"محفوظ ہو رہا ہے...", u"Mehfooz ho raha hai..."},
    {u"New Bill", u"نیا بل", u"Naya bill"},
    // The printer choice.
    {u"Select Receipt Printer", u"رسید پرنٹر منتخب کریں", u"Raseed printer muntakhib karein"},
    {u"System Default", u"سسٹم کا طے شدہ", u"System ka tay shuda"},
    {u"Thermal Printer", u"تھرمل پرنٹر", u"Thermal printer"},
    // What the actions say.
    {u"Bill saved successfully!", u"بل کامیابی سے محفوظ ہو گیا!", u"Bill kamyabi se mehfooz ho gaya!"},
    {u"Bill saved on this PC. It reaches the other counters when the shop server is back.",
     u"بل اسی پی سی پر محفوظ ہو گیا۔ دکان کا سرور واپس آنے پر یہ دوسرے کاؤنٹروں تک پہنچ جائے گا۔",
     u"Bill isi PC par mehfooz ho gaya. Dukaan ka server wapas aane par yeh doosre counters tak pohnch jayega."},
    {u"Sale saved. It is not in the books yet; it will be posted again.",
     u"فروخت محفوظ ہو گئی۔ یہ ابھی کھاتوں میں درج نہیں ہوئی؛ اسے دوبارہ درج کیا جائے گا۔",
     u"Farokht mehfooz ho gayi. Yeh abhi khaton mein darj nahi hui; isay dobara darj kiya jaye ga."},
    {u"The bill could not be saved.", u"بل محفوظ نہیں ہو سکا۔", u"Bill mehfooz nahi ho saka."},
    {u"Could not build the bill PDF.", u"بل کی PDF نہیں بن سکی۔", u"Bill ki PDF nahi ban saki."},
    {u"Sent Bill #%1 to %2", u"بل نمبر %1 %2 کو بھیج دیا گیا", u"Bill #%1 %2 ko bhej diya gaya"},
    {u"Print canceled or printer unavailable.", u"پرنٹ منسوخ ہو گیا یا پرنٹر دستیاب نہیں۔", u"Print mansookh ho gaya ya printer dastiyab nahi."},
    {u"Bill downloaded successfully!", u"بل کامیابی سے ڈاؤن لوڈ ہو گیا!", u"Bill kamyabi se download ho gaya!"},
};
} // namespace

// Returns a view of the constant table, not a copy, so calling it often costs next to nothing. The
// table outlives every caller, and the element type is const, so a text can't be changed through
// the view.
std::span<const ScreenText> billPreviewTexts()
{
    return kBillPreviewTexts;
}

} // namespace tv::l10n
