// The POS dialogs: line editor, weight calculator, edit bill and return.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kPosDialogTexts[] = {
    // The basket line editor.
    {u"Stock: ", u"اسٹاک: ", u"Stock: "},
    {u"Select Sale Unit", u"فروخت کی اکائی منتخب کریں", u"Farokht ki unit chunein"},
    {u"Rate", u"ریٹ", u"Rate"},
    {u"Line Discount", u"لائن ڈسکاؤنٹ", u"Line discount"},
    {u"IMEI / Serial / Batch (optional)", u"آئی ایم ای آئی / سیریل / بیچ (اختیاری)", u"IMEI / Serial / Batch (ikhtiyari)"},
    {u"Line Note (optional)", u"لائن نوٹ (اختیاری)", u"Line note (ikhtiyari)"},
    {u"Apply Line Changes", u"لائن کی تبدیلیاں لاگو کریں", u"Line ki tabdeeliyan lagu karein"},
    // The weight calculator.
    {u"Weight & Scale Calculator", u"وزن اور ترازو کیلکولیٹر", u"Wazan aur tarazu calculator"},
    {u"Select Product", u"پروڈکٹ منتخب کریں", u"Product chunein"},
    {u"Rate per", u"ریٹ فی", u"Rate fi"},
    {u"Qty / Weight", u"تعداد / وزن", u"Tadaad / wazan"},
    {u"Add to Cart", u"ٹوکری میں ڈالیں", u"Cart mein daalein"},
    // The edit-bill and return sheet.
    {u"Edit Bill & Return Items", u"بل میں ترمیم اور واپسی", u"Bill mein tarmeem aur wapsi"},
    {u"Bill#", u"بل نمبر", u"Bill number"},
    {u"ITEMS ON BILL", u"بل کی اشیاء", u"Bill ki ashya"},
    {u"+ Add / Exchange", u"+ شامل / تبادلہ", u"+ Shamil / tabadla"},
    {u"Rate: ", u"ریٹ: ", u"Rate: "},
    {u"Orig Qty: ", u"اصل تعداد: ", u"Asal tadaad: "},
    {u"Returned earlier: ", u"پہلے واپس: ", u"Pehle wapas: "},
    {u"Active Qty", u"باقی تعداد", u"Baqi tadaad"},
    {u"Return Qty", u"واپسی تعداد", u"Wapsi tadaad"},
    {u"Returning %1 unit(s) to stock", u"%1 اکائیاں اسٹاک میں واپس", u"%1 unit stock mein wapas"},
    {u"LIVE RETURN & TRANSCRIPT SUMMARY", u"واپسی کا فوری خلاصہ", u"Wapsi ka fori khulasa"},
    {u"Original Bill Subtotal", u"اصل بل کا ذیلی میزان", u"Asal bill ka subtotal"},
    {u"Discount", u"رعایت", u"Riayat"},
    {u"Tax", u"ٹیکس", u"Tax"},
    {u"Other Charges", u"دیگر اخراجات", u"Deegar akhrajaat"},
    {u"Returned Value (Deducted)", u"واپس شدہ مالیت (منہا)", u"Wapas shuda maliyat (minha)"},
    {u"Updated Net Bill Amount", u"بل کی نئی خالص رقم", u"Bill ki nayi khalis raqam"},
    {u"Refund to Customer:", u"گاہک کو واپسی:", u"Gahak ko wapsi:"},
    {u"Taken off Customer Balance:", u"گاہک کے بقایا سے منہا:", u"Gahak ke baqaya se minha:"},
    {u"Collect from Customer:", u"گاہک سے وصول کریں:", u"Gahak se wusool karein:"},
    {u"Added to Customer Balance:", u"گاہک کے بقایا میں شامل:", u"Gahak ke baqaya mein shamil:"},
    {u"Confirm Return && Save", u"واپسی کی تصدیق اور محفوظ کریں", u"Wapsi ki tasdeeq aur mehfooz karein"},
    {u"Updating Bill...", u"بل اپ ڈیٹ ہو رہا ہے...", u"Bill update ho raha hai..."},
    {u"Failed to update bill. Please try again.", u"بل اپ ڈیٹ نہیں ہو سکا۔ دوبارہ کوشش کریں۔", u"Bill update nahi ho saka. Dobara koshish karein."},
    {u"No products available in inventory.", u"اسٹاک میں کوئی پروڈکٹ موجود نہیں۔", u"Stock mein koi product mojood nahi."},
    // The add / exchange dialog of the sheet.
    {u"Add / Exchange Item", u"چیز شامل / تبدیل کریں", u"Cheez shamil / tabdeel karein"},
    {u"Select Product:", u"پروڈکٹ منتخب کریں:", u"Product chunein:"},
    {u"Choose a product", u"کوئی پروڈکٹ چنیں", u"Koi product chunein"},
    {u"Quantity:", u"تعداد:", u"Tadaad:"},
    {u"Rate per unit:", u"فی اکائی ریٹ:", u"Fi unit rate:"},
    {u"Total:", u"کل:", u"Kul:"},
    {u"Add to Bill", u"بل میں شامل کریں", u"Bill mein shamil karein"},
};
} // namespace

std::span<const ScreenText> posDialogTexts()
{
    return kPosDialogTexts;
}

} // namespace tv::l10n
