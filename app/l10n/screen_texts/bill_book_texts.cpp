// The bill book register.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Columns are English, Urdu script and Urdu in Latin letters, in that order. Long rows are split
// between columns, not inside a text; a comma lost at such a break would join two languages into
// one literal. The FBR row is the one with a marker, and it keeps %1 after the colon in all three
// columns.
constexpr ScreenText kBillBookTexts[] = {
    {u"Scan Slip QR / Barcode", u"سلپ QR / بارکوڈ اسکین کریں", u"Slip QR / barcode scan karein"},
    {u"Search or scan bill#, slip QR, customer...", u"بل نمبر، سلپ QR، گاہک تلاش یا اسکین کریں...",
     u"Bill number, slip QR, gahak talash ya scan karein..."},
    {u"Status", u"حیثیت", u"Haisiyat"},
    {u"Paid", u"ادا شدہ", u"Ada shuda"},
    {u"Unpaid", u"غیر ادا شدہ", u"Ghair ada shuda"},
    {u"All Cashiers", u"تمام کیشیئر", u"Tamam cashier"},
    {u"Owner / Main Counter", u"مالک / مین کاؤنٹر", u"Malik / main counter"},
    {u"My Bills", u"میرے بل", u"Mere bill"},
    // A card's line naming the counter that reported the bill, when the whole sentence does not fit.
    {u"FBR: %1", u"ایف بی آر: %1", u"FBR: %1"},
    {u"Loading bills...", u"بل لوڈ ہو رہے ہیں...", u"Bill load ho rahe hain..."},
    {u"Error loading bills", u"بل لوڈ نہیں ہو سکے", u"Bill load nahi ho sake"},
    {u"Please check your connection and try again.", u"براہ کرم اپنا کنکشن چیک کریں اور دوبارہ کوشش کریں۔",
     u"Baraye meherbani apna connection check karein aur dobara koshish karein."},
    {u"No bills logged yet.", u"ابھی تک کوئی بل درج نہیں ہوا۔", u"Abhi tak koi bill darj nahi hua."},
    {u"No bills match your search.", u"آپ کی تلاش سے کوئی بل نہیں ملا۔", u"Aap ki talash se koi bill nahi mila."},
    {u"CREATE NEW BILL", u"نیا بل بنائیں", u"NAYA BILL BANAYEIN"},
};
} // namespace

// The table is local to this file, so other code reaches the texts through this function.
std::span<const ScreenText> billBookTexts()
{
    return kBillBookTexts;
}

} // namespace tv::l10n
