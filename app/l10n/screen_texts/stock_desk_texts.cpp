// The desktop stock view's texts: its figures, list and shortcuts, the selected product's pane
// with its stock history, and the quick stock in and out dialog.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kStockDeskTexts[] = {
    {u"Stock Value", u"اسٹاک کی مالیت", u"Stock ki Maliyat"},
    {u"at selling price", u"فروخت کی قیمت پر", u"farokht ki qeemat par"},
    // A stock figure whose read of the file failed.
    {u"Not read", u"پڑھا نہ جا سکا", u"parha na ja saka"},
    {u"Stock Health", u"اسٹاک کی صورتحال", u"Stock ki Surat-e-Haal"},
    {u"Optimal", u"بہترین", u"Behtareen"},
    {u"Low Stock Alerts", u"کم اسٹاک الرٹس", u"Kam Stock Alerts"},
    {u"Items Low", u"آئٹمز کم", u"Items Kam"},
    {u"Search name, Urdu, barcode, SKU, rack...", u"نام، اردو، بارکوڈ، ایس کے یو، ریک تلاش کریں...", u"Naam, Urdu, barcode, SKU, rack talaash karein..."},
    {u"Scan Barcode", u"بارکوڈ اسکین کریں", u"Barcode Scan Karein"},
    {u"Stock Report", u"اسٹاک رپورٹ", u"Stock Report"},
    {u"Bulk Edit / CSV", u"بلک ترمیم / سی ایس وی", u"Bulk Tarmeem / CSV"},
    {u"No stock items found", u"کوئی اسٹاک آئٹم نہیں ملا", u"Koi stock item nahi mila"},
    {u"+ ADD ITEM", u"+ آئٹم شامل کریں", u"+ ITEM SHAMIL KAREIN"},
    {u"Sell:", u"فروخت:", u"Farokht:"},
    {u"In Stock", u"اسٹاک میں موجود", u"Stock mein Maujood"},
    {u"Select a stock item to view history", u"ریکارڈ دیکھنے کے لیے اسٹاک آئٹم منتخب کریں", u"Record dekhne ke liye stock item muntakhib karein"},
    {u"Choose any item from the left list or add a new stock item", u"فہرست سے کوئی آئٹم چنیں یا نیا اسٹاک آئٹم شامل کریں",
     u"Fehrist se koi item chunein ya naya stock item shamil karein"},
    {u"Purchase:", u"خریداری:", u"Khareedari:"},
    {u"Selling:", u"فروخت قیمت:", u"Farokht Qeemat:"},
    {u"Wholesale:", u"تھوک:", u"Thok:"},
    {u"Code:", u"کوڈ:", u"Code:"},
    {u"Cat:", u"کیٹیگری:", u"Category:"},
    {u"Sub-Cat:", u"ذیلی کیٹیگری:", u"Zaili Category:"},
    {u"Brand:", u"برانڈ:", u"Brand:"},
    {u"Stock In Hand", u"موجودہ اسٹاک", u"Maujooda Stock"},
    {u"Search stock in/out history...", u"اسٹاک آمد و اخراج کا ریکارڈ تلاش کریں...", u"Stock aamad o ikhraj ka record talaash karein..."},
    {u"Refresh movements", u"آمد و رفت تازہ کریں", u"Aamad o raft taza karein"},
    {u"IN / BUY", u"آمد / خرید", u"AAMAD / KHAREED"},
    {u"OUT / SELL", u"اخراج / فروخت", u"IKHRAJ / FAROKHT"},
    {u"No stock movements recorded yet", u"ابھی تک اسٹاک کی کوئی آمد و رفت درج نہیں", u"Abhi tak stock ki koi aamad o raft darj nahi"},
    {u"Stock Added", u"اسٹاک شامل ہوا", u"Stock shamil hua"},
    {u"Stock Deducted", u"اسٹاک کم ہوا", u"Stock kam hua"},
    {u"Error:", u"خرابی:", u"Kharabi:"},
    {u"The stock list could not be read on this PC.", u"اس پی سی پر اسٹاک کی فہرست پڑھی نہیں جا سکی۔", u"Is PC par stock ki fehrist parhi nahi ja saki."},
    {u"Stock In (Buy)", u"اسٹاک آمد (خرید)", u"Stock Aamad (Khareed)"},
    {u"Stock Out / Adjust", u"اسٹاک اخراج / درستی", u"Stock Ikhraj / Durusti"},
    {u"Item:", u"آئٹم:", u"Item:"},
    {u"Current Stock:", u"موجودہ اسٹاک:", u"Maujooda Stock:"},
    {u"Return", u"واپسی", u"Wapsi"},
    {u"Audit +", u"آڈٹ +", u"Audit +"},
    {u"Theft", u"چوری", u"Chori"},
    {u"Audit -", u"آڈٹ -", u"Audit -"},
    {u"Unit Cost", u"فی یونٹ لاگت", u"Fi Unit Laagat"},
    {u"Selling Price", u"فروخت قیمت", u"Farokht Qeemat"},
    {u"Notes / Bill Number (optional)", u"نوٹس / بل نمبر (اختیاری)", u"Notes / Bill Number (ikhtiyari)"},
    {u"Add Stock", u"اسٹاک شامل کریں", u"Stock Shamil Karein"},
    {u"Reduce Stock", u"اسٹاک کم کریں", u"Stock Kam Karein"},
    {u"Stock Report (with Category, Brand & Rack)", u"اسٹاک رپورٹ (کیٹیگری، برانڈ اور ریک کے ساتھ)", u"Stock Report (Category, Brand aur Rack ke saath)"},
    {u"Whole Stock Book Report", u"مکمل اسٹاک بک رپورٹ", u"Mukammal Stock Book Report"},
    {u"All items with Category, Sub-Category, Brand, Rack & Valuation", u"تمام آئٹمز کیٹیگری، ذیلی کیٹیگری، برانڈ، ریک اور مالیت کے ساتھ",
     u"Tamam items Category, Zaili Category, Brand, Rack aur Maliyat ke saath"},
    {u"Date Range Stock Report", u"تاریخ کی حد کی اسٹاک رپورٹ", u"Tareekh ki Had ki Stock Report"},
    {u"Filter stock items by date with Category, Sub-Category, Brand & Rack",
     u"اسٹاک آئٹمز تاریخ سے چھانٹیں، کیٹیگری، ذیلی کیٹیگری، برانڈ اور ریک کے ساتھ",
     u"Stock items tareekh se chhantein, Category, Zaili Category, Brand aur Rack ke saath"},
};
} // namespace

std::span<const ScreenText> stockDeskTexts()
{
    return kStockDeskTexts;
}

} // namespace tv::l10n
