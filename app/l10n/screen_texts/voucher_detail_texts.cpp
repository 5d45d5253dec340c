// The voucher detail screen's texts and the printed voucher's own words.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherDetailTexts[] = {
    {u"Share PDF", u"پی ڈی ایف شیئر کریں", u"PDF Share Karein"},
    {u"Duplicate", u"نقل بنائیں", u"Duplicate Karein"},
    {u"Voucher not found", u"واؤچر نہیں ملا", u"Voucher nahi mila"},
    {u"VOUCHER CANCELLED & REVERSED", u"واؤچر منسوخ اور واپس ہو گیا", u"VOUCHER CANCEL AUR REVERSE HO GAYA"},
    {u"Reason", u"وجہ", u"Wajah"},
    {u"Payment Method", u"ادائیگی کا طریقہ", u"Adaigi ka tareeqa"},
    {u"Reference #", u"حوالہ نمبر", u"Reference #"},
    {u"Line Items", u"آئٹمز", u"Items"},
    {u"Double-Entry General Ledger Postings", u"ڈبل انٹری جنرل لیجر اندراجات", u"Double-Entry General Ledger Indraajaat"},
    {u"Grand Total Amount", u"کل رقم", u"Kul Raqam"},
    {u"Audit History", u"تبدیلیوں کی تاریخ", u"Audit History"},
    {u"Cancel / Reverse Voucher", u"واؤچر منسوخ / واپس کریں", u"Voucher Cancel / Reverse Karein"},
    {u"Are you sure you want to reverse this voucher? A reversing accounting transaction will be posted and cannot be undone.",
     u"کیا آپ واقعی یہ واؤچر واپس کرنا چاہتے ہیں؟ الٹا اکاؤنٹنگ اندراج پوسٹ ہو گا اور اسے واپس نہیں لیا جا سکے گا۔",
     u"Kya aap waqai yeh voucher reverse karna chahte hain? Ulta accounting indraaj post hoga aur wapas nahi liya ja sakega."},
    {u"Mandatory Reversal Reason", u"واپسی کی وجہ (لازمی)", u"Reverse karne ki wajah (lazmi)"},
    {u"e.g. Incorrect amount / Client cancelled", u"مثلاً غلط رقم / گاہک نے منسوخ کیا", u"Maslan ghalat raqam / customer ne cancel kiya"},
    {u"Confirm Reversal", u"واپسی کی تصدیق کریں", u"Reverse ki tasdeeq karein"},
    {u"Please provide a reversal reason.", u"براہ کرم واپسی کی وجہ لکھیں۔", u"Baraye meharbani reverse ki wajah likhein."},
    {u"Voucher cancelled and reversed successfully.", u"واؤچر کامیابی سے منسوخ اور واپس ہو گیا۔", u"Voucher kamyabi se cancel aur reverse ho gaya."},
    {u"Voucher is already cancelled", u"واؤچر پہلے ہی منسوخ ہے", u"Voucher pehle hi cancel hai"},
    {u"The voucher could not be printed: ", u"واؤچر پرنٹ نہیں ہو سکا: ", u"Voucher print nahi ho saka: "},
    {u"The voucher could not be shared: ", u"واؤچر شیئر نہیں ہو سکا: ", u"Voucher share nahi ho saka: "},
    {u"User", u"صارف", u"User"},
    // The printed voucher.
    {u"Contact: ", u"رابطہ: ", u"Rabta: "},
    {u"Status: ", u"حیثیت: ", u"Status: "},
    {u"Party / Account:", u"پارٹی / اکاؤنٹ:", u"Party / Account:"},
    {u"Account Title:", u"اکاؤنٹ کا نام:", u"Account ka naam:"},
    {u"Cash / General Ledger", u"کیش / جنرل لیجر", u"Cash / General Ledger"},
    {u"Payment Method: ", u"ادائیگی کا طریقہ: ", u"Adaigi ka tareeqa: "},
    {u"BANK", u"بینک", u"BANK"},
    {u"Reference #: ", u"حوالہ نمبر: ", u"Reference #: "},
    {u"Created By: ", u"بنانے والا: ", u"Banane wala: "},
    {u"Item Description", u"آئٹم کی تفصیل", u"Item ki tafseel"},
    {u"Total (PKR)", u"کل (PKR)", u"Kul (PKR)"},
    {u"Debit (PKR)", u"ڈیبٹ (PKR)", u"Debit (PKR)"},
    {u"Credit (PKR)", u"کریڈٹ (PKR)", u"Credit (PKR)"},
    {u"Transaction Amount:", u"لین دین کی رقم:", u"Len den ki raqam:"},
    {u"Amount in Words:", u"رقم الفاظ میں:", u"Raqam alfaaz mein:"},
    {u"Remarks / Narration:", u"تفصیل / کیفیت:", u"Tafseel / Kaifiyat:"},
    {u"Grand Total", u"کل میزان", u"Kul Meezan"},
    {u"Paid Amount", u"ادا شدہ رقم", u"Ada shuda raqam"},
    {u"Change to Return", u"واپس دینے والی رقم", u"Wapas dene wali raqam"},
    {u"Prepared By", u"تیار کنندہ", u"Tayyar kuninda"},
    {u"Checked By", u"جانچ کنندہ", u"Jaanch kuninda"},
    {u"Approved By", u"منظور کنندہ", u"Manzoor kuninda"},
    {u"Receiver Signature", u"وصول کنندہ کے دستخط", u"Wusool kuninda ke dastakhat"},
    {u"Thank you for your business! Generated via Talvoro Accounting System.",
     u"آپ کے کاروبار کا شکریہ! Talvoro اکاؤنٹنگ سسٹم سے تیار کیا گیا۔", u"Aap ke karobar ka shukriya! Talvoro Accounting System se tayyar kiya gaya."},
    {u"Receipt Voucher", u"وصولی واؤچر", u"Wasooli Voucher"},
    {u"Payment Voucher", u"ادائیگی واؤچر", u"Adaigi Voucher"},
    {u"Journal Voucher", u"جرنل واؤچر", u"Journal Voucher"},
    {u"Contra Voucher", u"کونٹرا واؤچر", u"Contra Voucher"},
    {u"Sales Voucher", u"فروخت واؤچر", u"Farokht Voucher"},
    {u"Purchase Voucher", u"خریداری واؤچر", u"Khareedari Voucher"},
    {u"Sales Return Voucher", u"فروخت واپسی واؤچر", u"Farokht Wapsi Voucher"},
    {u"Purchase Return Voucher", u"خریداری واپسی واؤچر", u"Khareedari Wapsi Voucher"},
    {u"Expense Voucher", u"اخراجات واؤچر", u"Akhrajat Voucher"},
    {u"Income Voucher", u"آمدنی واؤچر", u"Aamdani Voucher"},
    {u"Advance Voucher", u"پیشگی واؤچر", u"Peshgi Voucher"},
    {u"Opening Balance Voucher", u"ابتدائی بیلنس واؤچر", u"Ibtidai Balance Voucher"},
    {u"Stock Adjustment Voucher", u"اسٹاک ایڈجسٹمنٹ واؤچر", u"Stock Adjustment Voucher"},
    {u"Payroll Voucher", u"تنخواہ واؤچر", u"Tankhwah Voucher"},
};
} // namespace

std::span<const ScreenText> voucherDetailTexts()
{
    return kVoucherDetailTexts;
}

} // namespace tv::l10n
