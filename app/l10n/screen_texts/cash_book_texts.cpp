// The cash book: its tabs, the History's sheets, the report options and the day summary.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Holds the cash book's wording as rows of three: the key text, Urdu script, then Roman Urdu. The
// rows are fixed when the program is built and leave through the single accessor at the end. Keys
// that differ only in case are separate rows: OUT stays OUT in the Roman column while Out becomes
// Bahar, so neither can stand in for the other.
constexpr ScreenText kCashBookTexts[] = {
    {u"PDF", u"پی ڈی ایف", u"PDF"},
    {u"OUT", u"باہر", u"OUT"},
    {u"IN", u"اندر", u"IN"},
    {u"Out", u"باہر", u"Bahar"},
    {u"In", u"اندر", u"Andar"},
    {u"Entry", u"اندراج", u"Entry"},
    {u"No category added for this business", u"اس کاروبار کے لیے کوئی کیٹیگری شامل نہیں", u"Is business ke liye koi category shamil nahi"},
    {u"Select Month / Date Range", u"مہینہ / تاریخوں کی حد منتخب کریں", u"Mahina / tareekhon ki had muntakhib karein"},
    {u"Quick Presets", u"فوری انتخاب", u"Fori intekhab"},
    {u"Last 30 Days", u"پچھلے 30 دن", u"Pichle 30 din"},
    {u"Previous year", u"پچھلا سال", u"Pichla saal"},
    {u"Next year", u"اگلا سال", u"Agla saal"},
    {u"Select Month (", u"مہینہ منتخب کریں (", u"Mahina muntakhib karein ("},
    {u"Jan", u"جنوری", u"Jan"},
    {u"Feb", u"فروری", u"Feb"},
    {u"Mar", u"مارچ", u"Mar"},
    {u"Apr", u"اپریل", u"Apr"},
    {u"May", u"مئی", u"May"},
    {u"Jun", u"جون", u"Jun"},
    {u"Jul", u"جولائی", u"Jul"},
    {u"Aug", u"اگست", u"Aug"},
    {u"Sep", u"ستمبر", u"Sep"},
    {u"Oct", u"اکتوبر", u"Oct"},
    {u"Nov", u"نومبر", u"Nov"},
    {u"Dec", u"دسمبر", u"Dec"},
    {u"Custom Date Range", u"اپنی تاریخوں کی حد", u"Apni tareekhon ki had"},
    {u"Select report duration or download entire report", u"رپورٹ کی مدت منتخب کریں یا پوری رپورٹ ڈاؤن لوڈ کریں",
     u"Report ki muddat muntakhib karein ya poori report download karein"},
    {u"Download complete report (All entries from the beginning)", u"مکمل رپورٹ ڈاؤن لوڈ کریں (شروع سے تمام اندراجات)",
     u"Mukammal report download karein (shuru se tamam entries)"},
    {u"Pick custom start and end dates", u"شروع اور آخر کی تاریخیں خود منتخب کریں", u"Shuru aur aakhir ki tareekhein khud muntakhib karein"},
    {u"Daily Cash Report PDF", u"روزانہ کیش رپورٹ PDF", u"Rozana cash report PDF"},
    {u"Selected: ", u"منتخب: ", u"Muntakhib: "},
    {u" to ", u" سے ", u" se "},
};
} // namespace

// Hands out the rows exactly as written, fragments included. With 3 Mar and 9 Mar put around them,
// "Selected: " and " to " read "Selected: 3 Mar to 9 Mar"; without their outer spaces the words
// would run together.
std::span<const ScreenText> cashBookTexts()
{
    // The array has static storage, so the view stays valid after the return.
    return kCashBookTexts;
}

} // namespace tv::l10n
