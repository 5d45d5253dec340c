// The voucher form's debit and credit rows and item lines.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherLinesTexts[] = {
    // The debit and credit rows.
    {u"Journal Debit & Credit Rows", u"جرنل ڈیبٹ اور کریڈٹ قطاریں", u"Journal Debit Aur Credit Qataarein"},
    {u"Add Row", u"قطار شامل کریں", u"Qataar Shamil Karein"},
    {u"No ledger rows added. Click \"+ Add Row\" to create debit/credit entries.",
     u"کوئی لیجر قطار شامل نہیں۔ ڈیبٹ/کریڈٹ اندراج کے لیے \"+ قطار شامل کریں\" دبائیں۔",
     u"Koi ledger qataar shamil nahi. Debit/credit indiraaj ke liye \"+ Qataar Shamil Karein\" dabayein."},
    {u"Account Type", u"کھاتے کی قسم", u"Khate Ki Qism"},
    {u"Asset", u"اثاثہ", u"Asasa"},
    {u"Liability", u"واجب الادا", u"Wajib-ul-Ada"},
    {u"Equity", u"سرمایہ", u"Sarmaya"},
    {u"Revenue", u"آمدنی", u"Aamdani"},
    {u"Debit (Dr) PKR", u"ڈیبٹ PKR", u"Debit (Dr) PKR"},
    {u"Credit (Cr) PKR", u"کریڈٹ PKR", u"Credit (Cr) PKR"},
    {u"Narration", u"تفصیل", u"Tafseel"},
    {u"Journal Balanced! Total Debits = Total Credits.", u"جرنل برابر ہے! کل ڈیبٹ = کل کریڈٹ۔",
     u"Journal Barabar Hai! Kul Debit = Kul Credit."},
    {u"Enter matching debit & credit amounts.", u"برابر ڈیبٹ اور کریڈٹ رقم درج کریں۔", u"Barabar debit aur credit raqam darj karein."},
    {u"Unbalanced difference", u"غیر متوازن فرق", u"Ghair Mutawazin Farq"},
    {u"Total Dr", u"کل ڈیبٹ", u"Kul Debit"},
    {u"Total Cr", u"کل کریڈٹ", u"Kul Credit"},
    // The account titles offered; the books store them in English.
    {u"Accounts Receivable (Customers)", u"وصول طلب رقم (گاہک)", u"Wusool Talab Raqam (Gahak)"},
    {u"Accounts Payable (Suppliers)", u"واجب الادا رقم (سپلائرز)", u"Wajib-ul-Ada Raqam (Suppliers)"},
    {u"Sales Revenue", u"فروخت کی آمدنی", u"Farokht Ki Aamdani"},
    {u"Purchases Account", u"خریداری کھاتہ", u"Khareedari Khata"},
    {u"Salaries & Wages Expense", u"تنخواہیں اور اجرت کا خرچ", u"Tankhwahein Aur Ujrat Ka Kharcha"},
    {u"Rent Expense", u"کرایہ کا خرچ", u"Kiraya Ka Kharcha"},
    {u"Utilities Expense", u"بلوں کا خرچ", u"Bilon Ka Kharcha"},
    {u"General & Administrative Expense", u"عمومی اور انتظامی خرچ", u"Umoomi Aur Intezami Kharcha"},
    {u"Merchandise Inventory", u"مال کا اسٹاک", u"Maal Ka Stock"},
    {u"Owner Equity / Capital", u"مالک کا سرمایہ / کیپیٹل", u"Malik Ka Sarmaya / Capital"},
    {u"Other Business Income", u"کاروبار کی دیگر آمدنی", u"Karobar Ki Deegar Aamdani"},
    // The item lines.
    {u"Line Items / Products", u"آئٹمز / مصنوعات", u"Items / Masnoaat"},
    {u"Stock Items & Adjustments", u"اسٹاک آئٹمز اور ردوبدل", u"Stock Items Aur Raddobadal"},
    {u"No items added yet. Click \"+ Add Item\" above.", u"ابھی کوئی آئٹم شامل نہیں۔ اوپر \"+ آئٹم شامل کریں\" دبائیں۔",
     u"Abhi koi item shamil nahi. Upar \"+ Item Shamil Karein\" dabayein."},
    {u"Product Name or Scan Barcode", u"پروڈکٹ کا نام یا بارکوڈ اسکین کریں", u"Product Ka Naam Ya Barcode Scan Karein"},
    {u"Rate (PKR)", u"ریٹ (PKR)", u"Rate (PKR)"},
    {u"Disc %", u"رعایت %", u"Riayat %"},
    {u"Choose the kind", u"قسم چنیں", u"Qism Chunein"},
    {u"Excess (+)", u"زائد (+)", u"Zaid (+)"},
    {u"Shortage (-)", u"کمی (-)", u"Kami (-)"},
    {u"Damaged (-)", u"خراب (-)", u"Kharab (-)"},
    {u"Lost (-)", u"گم شدہ (-)", u"Gum Shuda (-)"},
};
} // namespace

std::span<const ScreenText> voucherLinesTexts()
{
    return kVoucherLinesTexts;
}

} // namespace tv::l10n
