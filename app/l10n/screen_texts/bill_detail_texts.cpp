// A stored bill's detail sheet, its receipt actions and the bill book's slip scan.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Columns are English, Urdu script and Urdu in Latin letters, and a marker such as %1 must appear
// in all three. Invoice 1042 gives "Invoice 1042 marked PAID" and "Invoice 1042 ada shuda kar di
// gayi". Paid and unpaid are two full sentences, so no translated word has to be slotted into
// another. "RETURNED" and "[RETURN]" are separate rows because their Urdu differs: "Wapas shuda"
// against "[Wapsi]". The Urdu for "Reported to FBR by %1" moves the value behind a colon, so a
// name of any form fits without changing the sentence.
constexpr ScreenText kBillDetailTexts[] = {
    // The sheet.
    {u"Invoice - %1", u"انوائس - %1", u"Invoice - %1"},
    {u"RETURNED", u"واپس شدہ", u"Wapas shuda"},
    {u"Customer: %1", u"گاہک: %1", u"Gahak: %1"},
    {u"Phone: %1", u"فون: %1", u"Phone: %1"},
    {u"Reported to FBR by %1", u"ایف بی آر کو رپورٹ کرنے والا: %1", u"FBR ko report karne wala: %1"},
    {u"Total Items: %1  |  Total Qty: %2", u"کل اشیاء: %1  |  کل مقدار: %2", u"Kul ashya: %1  |  Kul miqdar: %2"},
    {u"No items logged in this invoice.", u"اس انوائس میں کوئی چیز درج نہیں۔", u"Is invoice mein koi cheez darj nahi."},
    {u"[RETURN]", u"[واپسی]", u"[Wapsi]"},
    {u"Sub Total", u"ذیلی میزان", u"Zaili meezan"},
    {u"Received (%1)", u"وصول (%1)", u"Wasool (%1)"},
    {u"Change", u"بقایا واپسی", u"Baqaya wapsi"},
    {u"Customer Signature:", u"گاہک کے دستخط:", u"Gahak ke dastakhat:"},
    {u"Mark Paid", u"ادا شدہ کریں", u"Ada shuda karein"},
    {u"Mark Unpaid", u"غیر ادا شدہ کریں", u"Ghair ada shuda karein"},
    {u"Edit / Return", u"ترمیم / واپسی", u"Tarmeem / wapsi"},
    {u"POS Slip", u"پی او ایس سلپ", u"POS slip"},
    {u"Download Slip", u"سلپ ڈاؤن لوڈ کریں", u"Slip download karein"},
    {u"Delete Bill", u"بل حذف کریں", u"Bill delete karein"},
    // The store's answers.
    {u"Invoice %1 marked PAID", u"انوائس %1 ادا شدہ کر دی گئی", u"Invoice %1 ada shuda kar di gayi"},
    {u"Invoice %1 marked UNPAID", u"انوائس %1 غیر ادا شدہ کر دی گئی", u"Invoice %1 ghair ada shuda kar di gayi"},
    {u"Failed to update status", u"اسٹیٹس تبدیل نہیں ہو سکا", u"Status tabdeel nahi ho saka"},
    {u"Permission denied: This device does not have Edit permission.", u"اجازت نہیں: اس ڈیوائس کو ترمیم کی اجازت نہیں ہے۔",
     u"Ijazat nahi: is device ko tarmeem ki ijazat nahi hai."},
    {u"Permission denied: This device does not have Delete permission.", u"اجازت نہیں: اس ڈیوائس کو حذف کرنے کی اجازت نہیں ہے۔",
     u"Ijazat nahi: is device ko delete karne ki ijazat nahi hai."},
    // Moving a bill to the recycle bin.
    {u"Delete Bill?", u"بل حذف کریں؟", u"Bill delete karein?"},
    {u"Are you sure you want to move bill #%1 to the Recycle Bin?", u"کیا آپ واقعی بل #%1 ری سائیکل بن میں بھیجنا چاہتے ہیں؟",
     u"Kya aap waqai bill #%1 recycle bin mein bhejna chahte hain?"},
    {u"✓ Moved bill #%1 to Recycle Bin", u"✓ بل #%1 ری سائیکل بن میں بھیج دیا گیا", u"✓ Bill #%1 recycle bin mein bhej diya gaya"},
    {u"Failed to delete bill", u"بل حذف نہیں ہو سکا", u"Bill delete nahi ho saka"},
    {u"This bill's lines have not reached this PC yet. Connect to the internet and try again.",
     u"اس بل کی اشیاء ابھی اس پی سی تک نہیں پہنچیں۔ انٹرنیٹ سے جڑیں اور دوبارہ کوشش کریں۔",
     u"Is bill ki ashya abhi is PC tak nahi pahunchin. Internet se judein aur dobara koshish karein."},
    // The receipt.
    {u"✓ POS Receipt downloaded successfully!", u"✓ پی او ایس رسید کامیابی سے ڈاؤن لوڈ ہو گئی!", u"✓ POS raseed kamyabi se download ho gayi!"},
    {u"The receipt could not be printed: %1", u"رسید پرنٹ نہیں ہو سکی: %1", u"Raseed print nahi ho saki: %1"},
    {u"The receipt could not be downloaded: %1", u"رسید ڈاؤن لوڈ نہیں ہو سکی: %1", u"Raseed download nahi ho saki: %1"},
    {u"The receipt could not be shared: %1", u"رسید شیئر نہیں ہو سکی: %1", u"Raseed share nahi ho saki: %1"},
    // The slip scan.
    {u"Scan Slip QR / Bill Barcode", u"سلپ کیو آر / بل بارکوڈ اسکین کریں", u"Slip QR / bill barcode scan karein"},
    {u"Verify authentic Talvoro receipt & open returns/payments", u"اصلی ٹالورو رسید کی تصدیق کریں اور واپسی/ادائیگی کھولیں",
     u"Asli Talvoro raseed ki tasdeeq karein aur wapsi/adaigi kholein"},
};
} // namespace

// Hands out the sheet, delete, receipt and slip scan texts as one run; the comments between the
// groups have no effect at run time. The order of the rows is kept, and the view is read-only.
std::span<const ScreenText> billDetailTexts()
{
    // The array converts to a span that takes its length from the array type, so a new row is
    // included without a count to update.
    return kBillDetailTexts;
}

} // namespace tv::l10n
