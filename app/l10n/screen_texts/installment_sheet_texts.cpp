// The new-plan, schedule and payment sheets of the installments ledger.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Supplies the wording of the sheets that create an installment plan, show its schedule and take a
// payment. Each row holds one text three times, in the order English, Urdu script, Roman Urdu, as
// UTF-16 literals. The rows are constant data kept private to this source file, and
// installmentSheetTexts() is the way out for them. Numbered marks such as %1 stand where a
// run-time value goes, so a row has to carry the same marks in each of its columns. Nothing here
// formats a value or picks a language.
constexpr ScreenText kInstallmentSheetTexts[] = {
    {u"Create Installment Plan", u"قسطوں کا نیا پلان", u"Qiston ka naya plan"},
    {u"Permanent lifetime record & EMI ledger", u"مستقل ریکارڈ اور قسطوں کا کھاتہ", u"Mustaqil record aur qiston ka khata"},
    {u"1. Customer Information", u"1۔ گاہک کی معلومات", u"1. Gahak ki maloomat"},
    {u"Link Customer (Optional)", u"محفوظ گاہک منسلک کریں (اختیاری)", u"Mehfooz gahak munsalik karein (ikhtiyari)"},
    {u"Select Existing Customer", u"موجودہ گاہک منتخب کریں", u"Maujooda gahak muntakhib karein"},
    {u"2. Item / Product Details", u"2۔ چیز / پروڈکٹ کی تفصیل", u"2. Cheez / product ki tafseel"},
    {u"Item / Product Name * (e.g. Mobiqo 15, Rovanta 125)", u"چیز / پروڈکٹ کا نام * (مثلاً موبیکو 15، روانٹا 125)",
     u"Cheez / product ka naam * (maslan Mobiqo 15, Rovanta 125)"},
    {u"3. Financials & Down Payment", u"3۔ قیمت اور ایڈوانس", u"3. Qeemat aur advance"},
    {u"Total Price (%1) *", u"کل قیمت (%1) *", u"Kul qeemat (%1) *"},
    {u"Advance / Down Payment", u"ایڈوانس / پیشگی ادائیگی", u"Advance / peshgi adaigi"},
    {u"Financed Principal:", u"قسطوں پر رقم:", u"Qiston par raqam:"},
    {u"Amount Per Payment:", u"فی قسط رقم:", u"Fi qist raqam:"},
    {u"4. Tenure & Frequency", u"4۔ مدت اور وقفہ", u"4. Muddat aur waqfa"},
    {u"No. of Installments *", u"قسطوں کی تعداد *", u"Qiston ki tadaad *"},
    {u"Frequency", u"وقفہ", u"Waqfa"},
    {u"Bi-Weekly", u"ہر دو ہفتے", u"Har do haftay"},
    {u"5. Schedule Dates", u"5۔ شیڈول کی تاریخیں", u"5. Schedule ki tareekhein"},
    {u"1st Due Date", u"پہلی قسط کی تاریخ", u"Pehli qist ki tareekh"},
    {u"6. Guarantor / Reference (Optional)", u"6۔ ضامن / حوالہ (اختیاری)", u"6. Zamin / hawala (ikhtiyari)"},
    {u"Guarantor Name", u"ضامن کا نام", u"Zamin ka naam"},
    {u"Guarantor Phone", u"ضامن کا فون", u"Zamin ka phone"},
    {u"7. Additional Notes", u"7۔ مزید نوٹس", u"7. Mazeed notes"},
    {u"Notes / Serial / IMEI / Agreement terms", u"نوٹس / سیریل / آئی ایم ای آئی / معاہدے کی شرائط", u"Notes / serial / IMEI / muahide ki sharait"},
    {u"Enable Auto-Reminders", u"خودکار یاد دہانی چالو کریں", u"Khudkar yaad dihani chalu karein"},
    {u"Create & Save Plan", u"پلان بنائیں اور محفوظ کریں", u"Plan banayein aur mehfooz karein"},
    {u"Please enter a valid Advance / Down Payment", u"درست ایڈوانس / پیشگی ادائیگی درج کریں", u"Durust advance / peshgi adaigi darj karein"},
    {u"The plan could not be saved. Please try again.", u"پلان محفوظ نہیں ہو سکا۔ دوبارہ کوشش کریں۔", u"Plan mehfooz nahi ho saka. Dobara koshish karein."},
    {u"✓ Installment plan created & saved permanently!", u"✓ قسطوں کا پلان بن گیا اور مستقل محفوظ ہو گیا!",
     u"✓ Qiston ka plan ban gaya aur mustaqil mehfooz ho gaya!"},
    {u"Plan", u"پلان", u"Plan"},
    {u"Schedule — %1", u"شیڈول — %1", u"Schedule — %1"},
    {u"%1 • %2 of %3 Paid", u"%1 • %3 میں سے %2 ادا", u"%1 • %3 mein se %2 ada"},
    {u"OVERDUE", u"تاریخ گزر گئی", u"TAREEKH GUZAR GAYI"},
    {u"UPCOMING", u"آنے والی", u"ANE WALI"},
    {u"Paid on %1 (%2)", u"%1 کو ادا (%2)", u"%1 ko ada (%2)"},
    {u"Due: %1", u"واجب الادا: %1", u"Wajib-ul-ada: %1"},
    {u"Pay", u"ادا کریں", u"Ada karein"},
    {u"JAZZCASH", u"جاز کیش", u"JAZZCASH"},
    {u"CHEQUE", u"چیک", u"CHEQUE"},
    {u"Collect Payment — %1", u"وصولی — %1", u"Wasooli — %1"},
    {u"%1 • Remaining: %2", u"%1 • باقی: %2", u"%1 • Baqi: %2"},
    {u"1 Installment (%1)", u"1 قسط (%1)", u"1 qist (%1)"},
    {u"2 Installments (%1)", u"2 قسطیں (%1)", u"2 qistein (%1)"},
    {u"Full Remaining (%1)", u"پوری باقی رقم (%1)", u"Poori baqi raqam (%1)"},
    {u"Amount Paid (%1) *", u"ادا شدہ رقم (%1) *", u"Ada shuda raqam (%1) *"},
    {u"💵 Cash", u"💵 نقد", u"💵 Naqd"},
    {u"🏦 Bank Transfer", u"🏦 بینک ٹرانسفر", u"🏦 Bank transfer"},
    {u"📱 JazzCash / EasyPaisa", u"📱 جاز کیش / ایزی پیسہ", u"📱 JazzCash / EasyPaisa"},
    {u"💳 Cheque / Other", u"💳 چیک / دیگر", u"💳 Cheque / deegar"},
    {u"Notes / Remarks (optional)", u"نوٹس / تبصرہ (اختیاری)", u"Notes / tabsira (ikhtiyari)"},
    {u"Send WhatsApp Receipt to Customer", u"گاہک کو WhatsApp پر رسید بھیجیں", u"Gahak ko WhatsApp par raseed bhejein"},
    {u"Confirm & Record Payment", u"تصدیق کریں اور ادائیگی درج کریں", u"Tasdeeq karein aur adaigi darj karein"},
    {u"The payment could not be recorded. Please try again.", u"ادائیگی درج نہیں ہو سکی۔ دوبارہ کوشش کریں۔",
     u"Adaigi darj nahi ho saki. Dobara koshish karein."},
    {u"✓ Payment of %1 recorded successfully!", u"✓ %1 کی ادائیگی کامیابی سے درج ہو گئی!", u"✓ %1 ki adaigi kamyabi se darj ho gayi!"},
};
} // namespace

// Hands out a read-only view of the table and copies no row. The numbers in the marks matter more
// than their position, because Urdu may need another order: "%1 • %2 of %3 Paid" puts %3 before %2
// in both translations. With %2 = 3 and %3 = 12 the English reads "3 of 12 Paid", while the Roman
// Urdu reads "12 mein se 3 ada". Renumbering a translation from left to right would swap the paid
// count and the total.
std::span<const ScreenText> installmentSheetTexts()
{
    // The span takes its length from the array, so a new row needs no count changed here. The "1
    // Installment (%1)" and "2 Installments (%1)" rows spell their count out, since the Urdu noun
    // changes between one and two; only the bracketed value is filled in. A trailing " *" on a
    // field label is part of the text and is repeated in each column of its row.
    return kInstallmentSheetTexts;
}

} // namespace tv::l10n
