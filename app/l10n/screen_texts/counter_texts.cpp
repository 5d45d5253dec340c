// The billing counter's frame, sale tab and category rail.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kCounterTexts[] = {
    {u"Talvoro POS", u"ٹالورو POS", u"Talvoro POS"},
    {u" • POS Only", u" • صرف POS", u" • Sirf POS"},
    {u"Cashier: %1", u"کیشیئر: %1", u"Cashier: %1"},
    {u"Lock Terminal / Exit", u"ٹرمینل لاک / باہر", u"Terminal Lock / Bahar"},
    {u"Cashier Terminal", u"کیشیئر ٹرمینل", u"Cashier Terminal"},
    {u"Choose an action for this cashier terminal:", u"اس کیشیئر ٹرمینل کے لیے ایک عمل چنیں:", u"Is cashier terminal ke liye aik amal chunein:"},
    {u"Lock Screen", u"اسکرین لاک کریں", u"Screen Lock Karein"},
    {u"Log Out", u"لاگ آؤٹ", u"Log Out"},
    {u"WHOLESALE", u"ہول سیل", u"WHOLESALE"},
    {u"RETAIL", u"ریٹیل", u"RETAIL"},
    {u"Weight / Scale Calculator", u"وزن / ترازو کیلکولیٹر", u"Wazan / Tarazu Calculator"},
    {u"Open Cash Register Shift", u"کیش رجسٹر کی شفٹ کھولیں", u"Cash Register Shift Kholein"},
    {u"Cash Register (Open)", u"کیش رجسٹر (کھلا)", u"Cash Register (Khula)"},
    {u"Held / Parked Bills", u"روکے گئے بل", u"Rokay Gaye Bills"},
    {u"Switch to Grid View", u"گرڈ ویو پر جائیں", u"Grid View Par Jayein"},
    {u"Switch to Compact List View", u"مختصر فہرست پر جائیں", u"Mukhtasar List Par Jayein"},
    {u"Cashier Hub & Reports", u"کیشیئر مرکز اور رپورٹس", u"Cashier Hub aur Reports"},
    {u"POS & Receipt Settings", u"POS اور رسید کی ترتیبات", u"POS aur Raseed Settings"},
    {u"2D Scanner Auto-Add", u"2D اسکینر خودکار شامل", u"2D Scanner Khud Shamil"},
    {u"Tier: WHOLESALE", u"ریٹ: ہول سیل", u"Rate: WHOLESALE"},
    {u"Tier: RETAIL", u"ریٹ: ریٹیل", u"Rate: RETAIL"},
    {u"Weight Calc", u"وزن حساب", u"Wazan Hisaab"},
    {u"Register Open", u"رجسٹر کھلا ہے", u"Register Khula Hai"},
    {u"Open Shift", u"شفٹ کھولیں", u"Shift Kholein"},
    {u"Held Bills (%1)", u"روکے گئے بل (%1)", u"Rokay Gaye Bills (%1)"},
    {u"Grid View", u"گرڈ ویو", u"Grid View"},
    {u"List View", u"فہرست ویو", u"List View"},
    {u"Cashier Hub: %1 (%2)", u"کیشیئر مرکز: %1 (%2)", u"Cashier Hub: %1 (%2)"},
    {u"Scan barcode (e.g. 5*code), SKU, Urdu or item name...", u"بارکوڈ اسکین کریں (مثلاً 5*کوڈ)، ایس کے یو، اردو یا آئٹم کا نام...",
     u"Barcode scan karein (maslan 5*code), SKU, Urdu ya item ka naam..."},
    {u"Continuous Camera / USB Barcode Scanner", u"مسلسل کیمرہ / USB بارکوڈ اسکینر", u"Musalsal Camera / USB Barcode Scanner"},
    {u"Offline Mode", u"آف لائن موڈ", u"Offline Mode"},
    {u"ADD TO CART", u"ٹوکری میں ڈالیں", u"Tokri Mein Daalein"},
    {u"ADDED (%1)", u"شامل (%1)", u"Shamil (%1)"},
    {u"Quick Add New Product", u"نیا آئٹم فوری شامل کریں", u"Naya Item Foran Shamil Karein"},
    {u"+ Add", u"+ شامل", u"+ Shamil"},
    {u"Stk: %1", u"اسٹاک: %1", u"Stk: %1"},
    {u"%1 Units", u"%1 یونٹ", u"%1 Units"},
    {u"Hold", u"روکیں", u"Rokein"},
    {u"Checkout →", u"ادائیگی ←", u"Checkout →"},
    {u"Add New Item to Store", u"اسٹور میں نیا آئٹم شامل کریں", u"Store Mein Naya Item Shamil Karein"},
    {u"Barcode (Optional)", u"بارکوڈ (اختیاری)", u"Barcode (Ikhtiyari)"},
    {u"Barcode value", u"بارکوڈ کی قیمت", u"Barcode ki value"},
    {u"Purchase Price (Cost)", u"قیمتِ خرید (لاگت)", u"Qeemat-e-Khareed (Laagat)"},
    {u"Add Product", u"آئٹم شامل کریں", u"Item Shamil Karein"},
    {u"Enter the item's name.", u"آئٹم کا نام لکھیں۔", u"Item ka naam likhein."},
    {u"Enter a selling price above 0.", u"0 سے زیادہ قیمتِ فروخت لکھیں۔", u"0 se zyada qeemat-e-farokht likhein."},
    {u"Category name", u"کیٹیگری کا نام", u"Category ka naam"},
    {u"Category \"%1\" added", u"کیٹیگری \"%1\" شامل ہو گئی", u"Category \"%1\" shamil ho gayi"},
    {u"Category: \"%1\"", u"کیٹیگری: \"%1\"", u"Category: \"%1\""},
    {u"Choose an action for this category:", u"اس کیٹیگری کے لیے ایک عمل چنیں:", u"Is category ke liye aik amal chunein:"},
    {u"EDIT", u"ترمیم", u"Tarmeem"},
    {u"No business is open: the category was not added.", u"کوئی کاروبار کھلا نہیں: کیٹیگری شامل نہیں ہوئی۔",
     u"Koi karobar khula nahi: category shamil nahi hui."},
};
} // namespace

std::span<const ScreenText> counterTexts()
{
    return kCounterTexts;
}

} // namespace tv::l10n
