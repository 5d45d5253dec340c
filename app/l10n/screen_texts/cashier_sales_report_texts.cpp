// The cashier sales report sheet and its A4 PDF.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// "Today", "All Time", "All Cashiers", "Close", "Walk-in Customer", "Item", "Qty: %1", "Period: ",
// "Product", "Qty", "Bill #", "Customer", "Method", "Returns", "Walk-in", "Page %1 of %2" and
// "Failed to generate report: " come from the tables before this one, "Items" and "Net" from the
// tracking tab's. "Total" stays a key of no table: a key that short would be put in place inside
// other words ("BOOK Total").
constexpr ScreenText kCashierSalesReportTexts[] = {
    // The sheet's header.
    {u"Cashiers & Time Slots — Full Sales Report", u"کیشیئر اور ٹائم سلاٹ — مکمل سیلز رپورٹ", u"Cashier aur time slot — mukammal sales report"},
    {u"%1 — Full Sales & Product Report", u"%1 — مکمل سیلز اور پراڈکٹ رپورٹ", u"%1 — mukammal sales aur product report"},
    {u"%1 Bills", u"%1 بل", u"%1 bill"},
    {u"Returns: %1", u"واپسی: %1", u"Wapsi: %1"},
    {u"Net: %1", u"خالص: %1", u"Khalis: %1"},
    {u"Cashiers & Slots", u"کیشیئر اور سلاٹ", u"Cashier aur slot"},
    {u"Print / PDF Report", u"پرنٹ / PDF رپورٹ", u"Print / PDF report"},
    {u"Clear Filters", u"فلٹر ہٹائیں", u"Filter hatayein"},
    // The filters (the period's title as the report names it too).
    {u"Last 7 Days", u"پچھلے 7 دن", u"Pichle 7 din"},
    {u"All Time Slots", u"تمام ٹائم سلاٹ", u"Tamam time slot"},
    {u"Allocated Slots:", u"مقررہ سلاٹ:", u"Muqarrara slot:"},
    {u"No sales recorded for this period / filter yet.", u"اس مدت / فلٹر کے لیے ابھی کوئی فروخت درج نہیں ہوئی۔",
     u"Is muddat / filter ke liye abhi koi farokht darj nahi hui."},
    // A cashier's card.
    {u"Allocated: %1", u"مقرر: %1", u"Muqarrar: %1"},
    {u"Net Sales", u"خالص فروخت", u"Khalis farokht"},
    {u"%1 Products", u"%1 پراڈکٹس", u"%1 products"},
    {u"Cash %1", u"نقد %1", u"Naqd %1"},
    {u"Bank %1", u"بینک %1", u"Bank %1"},
    {u"Credit %1", u"ادھار %1", u"Udhar %1"},
    {u"Returns %1", u"واپسی %1", u"Wapsi %1"},
    {u"%1: %2 bills (%3)", u"%1: %2 بل (%3)", u"%1: %2 bill (%3)"},
    {u"Products Sold by %1 (%2)", u"%1 کی بیچی گئی پراڈکٹس (%2)", u"%1 ki bechi gayi products (%2)"},
    {u"Sold at: %1", u"فروخت کا وقت: %1", u"Farokht ka waqt: %1"},
    {u" +%1 more", u" +%1 مزید", u" +%1 mazeed"},
    // A bill's row.
    {u"Slot: %1", u"سلاٹ: %1", u"Slot: %1"},
    {u"No items recorded", u"کوئی آئٹم درج نہیں", u"Koi item darj nahi"},
    {u"Returned %1 (%2)", u"واپس %1 (%2)", u"Wapas %1 (%2)"},
    {u"Sub %1", u"ذیلی کل %1", u"Zaili kul %1"},
    {u"Disc %1", u"رعایت %1", u"Riayat %1"},
    {u"Tax +%1", u"ٹیکس +%1", u"Tax +%1"},
    {u"Chg +%1", u"چارجز +%1", u"Charges +%1"},
    {u"NET • PARTIAL RETURN", u"خالص • جزوی واپسی", u"KHALIS • JUZVI WAPSI"},
    // The PDF.
    {u"CASHIER & SLOT SALES REPORT", u"کیشیئر اور سلاٹ سیلز رپورٹ", u"CASHIER AUR SLOT SALES REPORT"},
    {u" | Slot: ", u" | سلاٹ: ", u" | Slot: "},
    {u"Generated: ", u"تیار کردہ: ", u"Tayyar karda: "},
    {u"Net Sales: ", u"خالص فروخت: ", u"Khalis farokht: "},
    {u"Bills: %1 | Products: %2 | Gross: %3 | Returns (%4): %5 | Cash: %6 | Bank: %7 | Credit: %8",
     u"بل: %1 | پراڈکٹس: %2 | کل: %3 | واپسی (%4): %5 | نقد: %6 | بینک: %7 | ادھار: %8",
     u"Bill: %1 | Products: %2 | Kul: %3 | Wapsi (%4): %5 | Naqd: %6 | Bank: %7 | Udhar: %8"},
    {u"Slots: ", u"سلاٹ: ", u"Slots: "},
    {u"Products Sold by %1:", u"%1 کی بیچی گئی پراڈکٹس:", u"%1 ki bechi gayi products:"},
    {u"Sale Times & Bills", u"فروخت کے اوقات اور بل", u"Farokht ke auqaat aur bill"},
    {u"Time & Slot", u"وقت اور سلاٹ", u"Waqt aur slot"},
    {u"Powered by: Talvoro | Digitally Audited Cashier Report", u"Powered by: Talvoro | ڈیجیٹل طور پر جانچی گئی کیشیئر رپورٹ",
     u"Powered by: Talvoro | Digital tor par jaanchi gayi cashier report"},
    {u"Cashier Sales Report (%1)", u"کیشیئر سیلز رپورٹ (%1)", u"Cashier sales report (%1)"},
};
} // namespace

std::span<const ScreenText> cashierSalesReportTexts()
{
    return kCashierSalesReportTexts;
}

} // namespace tv::l10n
