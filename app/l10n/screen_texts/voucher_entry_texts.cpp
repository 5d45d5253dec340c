// The voucher entry form's texts: its cards, the add-party dialog, the post question and the
// save's answers.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherEntryTexts[] = {
    {u"Select Voucher Type", u"واؤچر کی قسم منتخب کریں", u"Voucher Ki Qism Muntakhib Karein"},
    {u"Previous Types", u"پچھلی اقسام", u"Pichli Aqsam"},
    {u"More Types", u"مزید اقسام", u"Mazeed Aqsam"},
    {u"Print / Preview", u"پرنٹ / پیش نظارہ", u"Print / Preview"},
    {u"Open a business first: vouchers are kept per business.", u"پہلے کوئی کاروبار کھولیں: واؤچر ہر کاروبار کے الگ رکھے جاتے ہیں۔",
     u"Pehle koi karobar kholein: vouchers har karobar ke alag rakhe jaate hain."},
    {u"Party (Customer / Supplier)", u"پارٹی (گاہک / سپلائر)", u"Party (Gahak / Supplier)"},
    {u"Add New Party", u"نئی پارٹی شامل کریں", u"Nayi Party Shamil Karein"},
    {u"Choose Customer or Supplier", u"گاہک یا سپلائر منتخب کریں", u"Gahak ya Supplier Muntakhib Karein"},
    {u"Party Name", u"پارٹی کا نام", u"Party Ka Naam"},
    {u"Save Party", u"پارٹی محفوظ کریں", u"Party Mehfooz Karein"},
    {u"Cash / Bank Account & Method", u"نقد / بینک اکاؤنٹ اور طریقہ", u"Naqd / Bank Account Aur Tareeqa"},
    {u"Method", u"طریقہ", u"Tareeqa"},
    {u"Account", u"اکاؤنٹ", u"Account"},
    {u"Cheque", u"چیک", u"Cheque"},
    {u"Online / App", u"آن لائن / ایپ", u"Online / App"},
    {u"Credit / Udhar", u"ادھار", u"Credit / Udhar"},
    {u"Reference # / Cheque # / Bill #", u"حوالہ نمبر / چیک نمبر / بل نمبر", u"Hawala # / Cheque # / Bill #"},
    {u"Narration / Description / Remarks", u"تفصیل / بیان / ریمارکس", u"Tafseel / Bayan / Remarks"},
    {u"Transaction Amount (PKR)", u"لین دین کی رقم (روپے)", u"Len Den Ki Raqam (PKR)"},
    {u"Save Draft", u"ڈرافٹ محفوظ کریں", u"Draft Mehfooz Karein"},
    {u"Save & Post", u"محفوظ اور پوسٹ کریں", u"Mehfooz Aur Post Karein"},
    {u"The voucher number could not be given, so nothing was saved. Tap the voucher type to try again.",
     u"واؤچر نمبر نہیں مل سکا، اس لیے کچھ محفوظ نہیں ہوا۔ دوبارہ کوشش کے لیے واؤچر کی قسم پر ٹیپ کریں۔",
     u"Voucher number nahi mil saka, is liye kuch mehfooz nahi hua. Dobara koshish ke liye voucher ki qism par tap karein."},
    {u"Total amount must be greater than zero.", u"کل رقم صفر سے زیادہ ہونی چاہیے۔", u"Kul raqam sifar se zyada honi chahiye."},
    {u"Confirm Save & Post", u"محفوظ اور پوسٹ کی تصدیق کریں", u"Mehfooz Aur Post Ki Tasdeeq Karein"},
    {u"Are you sure you want to post voucher %1 for %2? This will update ledgers and inventory.",
     u"کیا آپ واقعی واؤچر %1 کو %2 کے لیے پوسٹ کرنا چاہتے ہیں؟ اس سے کھاتے اور اسٹاک بدل جائیں گے۔",
     u"Kya aap waqai voucher %1 ko %2 ke liye post karna chahte hain? Is se khatay aur stock badal jayenge."},
    {u"Change to give back: %1", u"واپس دینے والی ریزگاری: %1", u"Wapas dene wala change: %1"},
    {u"Post Voucher", u"واؤچر پوسٹ کریں", u"Voucher Post Karein"},
    {u"Voucher posted successfully!", u"واؤچر کامیابی سے پوسٹ ہو گیا!", u"Voucher kamyabi se post ho gaya!"},
    {u"Voucher saved as draft.", u"واؤچر ڈرافٹ کے طور پر محفوظ ہو گیا۔", u"Voucher draft ke taur par mehfooz ho gaya."},
    {u"Exception:", u"خرابی:", u"Kharabi:"},
    {u"Attach Bill Photo", u"بل کی تصویر لگائیں", u"Bill Ki Tasveer Lagayein"},
    {u"Photos cannot be picked on this PC.", u"اس پی سی پر تصویر منتخب نہیں کی جا سکتی۔", u"Is PC par tasveer muntakhib nahi ki ja sakti."},
    {u"The photo could not be attached: %1", u"تصویر نہیں لگ سکی: %1", u"Tasveer nahi lag saki: %1"},
};
} // namespace

std::span<const ScreenText> voucherEntryTexts()
{
    return kVoucherEntryTexts;
}

} // namespace tv::l10n
