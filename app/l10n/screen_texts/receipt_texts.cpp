// The printed receipt and the bill preview's picture of it: their headings, labels and totals.
// Texts with %1 are looked up whole, before the shop's own data goes in.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kReceiptTexts[] = {
    // The header.
    {u"Bill# %1", u"بل نمبر %1", u"Bill# %1"},
    {u"Bill # %1", u"بل نمبر %1", u"Bill # %1"},
    {u"Date: %1", u"تاریخ: %1", u"Tareekh: %1"},
    {u"Mobile: %1", u"موبائل: %1", u"Mobile: %1"},
    {u"Total Items: %1", u"کل اشیاء: %1", u"Kul ashya: %1"},
    {u"Total Qty: %1", u"کل مقدار: %1", u"Kul miqdar: %1"},
    // The table.
    {u"%1 [RETURNED]", u"%1 [واپس]", u"%1 [WAPAS]"},
    // The totals.
    {u"Sub Total:", u"ذیلی میزان:", u"Zaili meezan:"},
    {u"Discount:", u"رعایت:", u"Riayat:"},
    {u"Tax:", u"ٹیکس:", u"Tax:"},
    {u"Other Charges:", u"دیگر اخراجات:", u"Deegar charges:"},
    {u"Returned / Refund:", u"واپسی / رقم کی واپسی:", u"Wapsi / refund:"},
    {u"Net Amount:", u"خالص رقم:", u"Khalis raqam:"},
    {u"Received:", u"وصول:", u"Wasool:"},
    {u"Change:", u"بقایا واپس:", u"Baqaya wapas:"},
    {u"Refunded:", u"واپس کی گئی رقم:", u"Wapas ki gayi raqam:"},
    {u"Paid Amount:", u"ادا شدہ رقم:", u"Ada shuda raqam:"},
    {u"Balance Due:", u"باقی رقم:", u"Baqi raqam:"},
    {u"Payment:", u"ادائیگی:", u"Adaigi:"},
    {u"Ref / TID #:", u"حوالہ / TID نمبر:", u"Hawala / TID #:"},
    // The codes and the tax authority's block.
    {u"Slip QR", u"سلپ QR", u"Slip QR"},
    {u"Verified Shop & Return Slip QR", u"تصدیق شدہ دکان اور واپسی سلپ QR", u"Tasdeeq shuda dukaan aur wapsi slip QR"},
    {u"FBR DIGITAL POS INVOICE", u"FBR ڈیجیٹل POS انوائس", u"FBR DIGITAL POS INVOICE"},
    {u"FEDERAL BOARD OF REVENUE (FBR)", u"فیڈرل بورڈ آف ریونیو (FBR)", u"FEDERAL BOARD OF REVENUE (FBR)"},
    {u"FBR Invoice No (IRN): %1", u"FBR انوائس نمبر (IRN): %1", u"FBR invoice number (IRN): %1"},
    {u"POS ID: %1", u"POS آئی ڈی: %1", u"POS ID: %1"},
    {u"POS Registration ID: %1", u"POS رجسٹریشن آئی ڈی: %1", u"POS registration ID: %1"},
    {u"Pending FBR Token Auth", u"FBR ٹوکن کی تصدیق باقی ہے", u"FBR token ki tasdeeq baqi hai"},
    {u"Verify via FBR Tax Asaan App or SMS 9966", u"FBR ٹیکس آسان ایپ یا SMS 9966 سے تصدیق کریں",
     u"FBR Tax Asaan app ya SMS 9966 se tasdeeq karein"},
    {u"SANDBOX — not a tax invoice", u"سینڈ باکس — یہ ٹیکس انوائس نہیں", u"SANDBOX — yeh tax invoice nahi"},
    {u"FBR: to be checked", u"FBR: جانچ باقی ہے", u"FBR: jaanch baqi hai"},
    {u"FBR: not accepted", u"FBR: قبول نہیں ہوا", u"FBR: qabool nahi hua"},
    {u"FBR: pending upload", u"FBR: اپ لوڈ باقی ہے", u"FBR: upload baqi hai"},
    // The pages of a sheet.
    {u"Receipt %1", u"رسید %1", u"Raseed %1"},
    {u"Page %1 (Cont.)", u"صفحہ %1 (جاری)", u"Safha %1 (jari)"},
};
} // namespace

std::span<const ScreenText> receiptTexts()
{
    return kReceiptTexts;
}

} // namespace tv::l10n
