// The voucher register's texts, with the voucher types' short labels its chips and cards show.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherRegisterTexts[] = {
    {u"Voucher Register", u"واؤچر رجسٹر", u"Voucher Register"},
    {u"Search by number, party, narration, reference...", u"نمبر، پارٹی، تفصیل، حوالہ سے تلاش کریں...",
     u"Number, party, tafseel, hawala se talash karein..."},
    {u"Load Demo Vouchers (All 16 Types)", u"ڈیمو واؤچرز لوڈ کریں (تمام 16 اقسام)", u"Demo Vouchers Load Karein (Tamam 16 Aqsam)"},
    {u"Financial Reports", u"مالیاتی رپورٹس", u"Maaliyati Reports"},
    {u"All Vouchers", u"تمام واؤچرز", u"Tamam Vouchers"},
    {u"Previous Categories", u"پچھلی اقسام", u"Pichli Aqsam"},
    {u"More Categories", u"مزید اقسام", u"Mazeed Aqsam"},
    {u"All Dates", u"تمام تاریخیں", u"Tamam Tareekhain"},
    {u"Clear date range", u"تاریخ کی حد ختم کریں", u"Tareekh ki hadd khatam karein"},
    {u"Status: All", u"حالت: تمام", u"Haalat: Tamam"},
    {u"All Statuses", u"تمام حالتیں", u"Tamam Haalatain"},
    {u"Approved / Posted", u"منظور / درج شدہ", u"Manzoor / Darj Shuda"},
    {u"Approved", u"منظور", u"Manzoor"},
    {u"Draft", u"مسودہ", u"Masauda"},
    {u"Cancelled", u"منسوخ", u"Mansookh"},
    {u"No vouchers found.", u"کوئی واؤچر نہیں ملا۔", u"Koi voucher nahi mila."},
    {u"Tap \"+ New Voucher\" to create your first voucher or load all 16 sample vouchers.",
     u"اپنا پہلا واؤچر بنانے کے لیے \"+ نیا واؤچر\" دبائیں یا تمام 16 نمونہ واؤچرز لوڈ کریں۔",
     u"Apna pehla voucher banane ke liye \"+ Naya Voucher\" dabayein ya tamam 16 namoona vouchers load karein."},
    {u"Load All 16 Voucher Types Demo", u"تمام 16 اقسام کے ڈیمو واؤچرز لوڈ کریں", u"16 Aqsam Ke Demo Load Karein"},
    {u"Want to test all 16 voucher types?", u"تمام 16 اقسام کے واؤچرز آزمانا چاہتے ہیں؟", u"Tamam 16 aqsam ke vouchers aazmana chahte hain?"},
    {u"Load 16 Samples", u"16 نمونے لوڈ کریں", u"16 Namoonay Load Karein"},
    {u"General Ledger", u"جنرل لیجر", u"General Ledger"},
    {u"New Voucher", u"نیا واؤچر", u"Naya Voucher"},
    {u"Loading more vouchers...", u"مزید واؤچرز لوڈ ہو رہے ہیں...", u"Mazeed vouchers load ho rahe hain..."},
    // The voucher types' short labels; the codes beside them stay as printed.
    {u"Receipt", u"وصولی", u"Wasooli"},
    {u"Journal", u"روزنامچہ", u"Roznamcha"},
    {u"Contra", u"کنٹرا", u"Contra"},
    {u"Purchase Return", u"خریداری واپسی", u"Kharidari Wapsi"},
    {u"Income", u"آمدنی", u"Aamdani"},
    {u"Advance", u"پیشگی", u"Peshgi"},
    {u"Opening Bal", u"ابتدائی بیلنس", u"Ibtidai Balance"},
    {u"Stock Adj", u"اسٹاک ترمیم", u"Stock Tarmeem"},
    {u"Debit Note", u"ڈیبٹ نوٹ", u"Debit Note"},
    {u"Credit Note", u"کریڈٹ نوٹ", u"Credit Note"},
};
} // namespace

std::span<const ScreenText> voucherRegisterTexts()
{
    return kVoucherRegisterTexts;
}

} // namespace tv::l10n
