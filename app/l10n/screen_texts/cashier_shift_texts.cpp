// The shift register dialog and its Z report.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// "Close", "Cashier", "Owner", "Amount", "Reason", "Returns", "Credit / Udhar", "Cashier: %1" and
// the shift's messages come from the tables before this one.
constexpr ScreenText kCashierShiftTexts[] = {
    {u"Active Cash Register", u"فعال کیش رجسٹر", u"Faal Cash Register"},
    {u"Start Shift", u"شفٹ شروع کریں", u"Shift Shuru Karein"},
    {u"Change / Allocate", u"تبدیل / مقرر کریں", u"Tabdeel / Muqarrar Karein"},
    {u"Counter / Register Name", u"کاؤنٹر / رجسٹر کا نام", u"Counter / Register Ka Naam"},
    {u"Opening Drawer Cash (%1)", u"دراز کی ابتدائی نقدی (%1)", u"Daraz Ki Ibtidai Naqdi (%1)"},
    {u"Recent Closed Shifts", u"حالیہ بند شفٹیں", u"Haaliya Band Shiftein"},
    {u"%1 Sales", u"%1 فروخت", u"%1 Farokht"},
    {u"Diff: %1", u"فرق: %1", u"Farq: %1"},
    {u"Print Z-Report", u"زیڈ رپورٹ پرنٹ کریں", u"Z-Report Print Karein"},
    {u"X/Z Report", u"X/Z رپورٹ", u"X/Z Report"},
    {u"Print Current X/Z Report", u"موجودہ X/Z رپورٹ پرنٹ کریں", u"Mojooda X/Z Report Print Karein"},
    {u"Opening Cash", u"ابتدائی نقدی", u"Ibtidai Naqdi"},
    {u"Cash Sales", u"نقد فروخت", u"Naqd Farokht"},
    {u"Card / Online", u"کارڈ / آن لائن", u"Card / Online"},
    {u"Returns / Refunds", u"واپسی / رقم واپسی", u"Wapsi / Raqam Wapsi"},
    {u"Cash In / Out Drops", u"نقدی اندر / باہر", u"Naqdi Andar / Bahar"},
    {u"Expected Drawer Cash", u"دراز میں متوقع نقدی", u"Daraz Mein Mutawaqqa Naqdi"},
    {u"Quick Cash Drop (In / Out)", u"فوری نقدی (اندر / باہر)", u"Fori Naqdi (Andar / Bahar)"},
    {u"Add Cash In", u"نقدی ڈالیں", u"Naqdi Daalein"},
    {u"Safe Cash Out", u"نقدی سیف میں نکالیں", u"Naqdi Safe Mein Nikaalein"},
    {u"Close Shift & Denomination Count (%1)", u"شفٹ بند کریں اور نوٹ گنیں (%1)", u"Shift Band Karein aur Note Ginein (%1)"},
    {u"Or Direct Counted Total (%1)", u"یا گنی ہوئی کل رقم (%1)", u"Ya Gini Hui Kul Raqam (%1)"},
    {u"Closing Handover Note", u"حوالگی کا نوٹ", u"Hawalgi Ka Note"},
    {u"Close Shift & Print Z-Report", u"شفٹ بند کریں اور زیڈ رپورٹ پرنٹ کریں", u"Shift Band Karein aur Z-Report Print Karein"},
    {u"Count the drawer or type the counted cash; 0 is allowed", u"دراز گنیں یا گنی ہوئی نقدی لکھیں؛ 0 بھی درست ہے",
     u"Daraz ginein ya gini hui naqdi likhein; 0 bhi durust hai"},
    {u"The shift's bills could not be read. Please try again.", u"شفٹ کے بل پڑھے نہ جا سکے۔ دوبارہ کوشش کریں۔",
     u"Shift ke bill parhe na ja sake. Dobara koshish karein."},
    {u"The opening cash cannot be below 0.", u"ابتدائی نقدی 0 سے کم نہیں ہو سکتی۔", u"Ibtidai naqdi 0 se kam nahi ho sakti."},
    {u"The counted cash cannot be below 0.", u"گنی ہوئی نقدی 0 سے کم نہیں ہو سکتی۔", u"Gini hui naqdi 0 se kam nahi ho sakti."},
    {u"Choose cash in or cash out.", u"نقدی اندر یا باہر چنیں۔", u"Naqdi andar ya bahar chunein."},
    {u"The shift report could not be printed: ", u"شفٹ رپورٹ پرنٹ نہ ہو سکی: ", u"Shift report print na ho saki: "},
    {u"The shift's bills could not be read", u"شفٹ کے بل پڑھے نہ جا سکے", u"Shift ke bill parhe na ja sake"},
    // The Z report's own words.
    {u"SHIFT Z-REPORT", u"شفٹ زیڈ رپورٹ", u"SHIFT Z-REPORT"},
    {u"Counter", u"کاؤنٹر", u"Counter"},
    {u"Opened", u"کھلی", u"Khuli"},
    {u"Closed", u"بند ہوئی", u"Band Hui"},
    {u"Card Sales", u"کارڈ فروخت", u"Card Farokht"},
    {u"Online Sales", u"آن لائن فروخت", u"Online Farokht"},
    {u"Cash In Drops", u"ڈالی گئی نقدی", u"Daali Gayi Naqdi"},
    {u"Cash Out Drops", u"نکالی گئی نقدی", u"Nikaali Gayi Naqdi"},
    {u"Expected Cash", u"متوقع نقدی", u"Mutawaqqa Naqdi"},
    {u"Counted Cash", u"گنی ہوئی نقدی", u"Gini Hui Naqdi"},
    {u"Difference", u"فرق", u"Farq"},
    {u"BILL RECORDS (%1)", u"بلوں کا ریکارڈ (%1)", u"BILL RECORDS (%1)"},
    {u"Powered by: Talvoro POS", u"پاورڈ بائی: ٹالورو POS", u"Powered by: Talvoro POS"},
};
} // namespace

// Gives the rows of both the dialog and the printed report, which word similar figures
// differently: the dialog has "Expected Drawer Cash" and one "Cash In / Out Drops" line, while the
// report has "Expected Cash" and separate lines for cash in and cash out. A change to one does not
// reach the other. The texts also agree on where the limit lies: the hint allows a counted total
// of 0, and the refusals speak only of amounts below 0. If the accepted range changes, the hint
// and the refusals have to change together, in each language.
std::span<const ScreenText> cashierShiftTexts()
{
    // One view covers rows whose keys overlap. The failure to read the shift's bills appears
    // twice, once with a full stop and a request to try again and once as a bare clause, so a
    // match on the beginning alone could pick the wrong row. "The shift report could not be
    // printed: " ends in a colon and a space to leave room for a reason. In "Opening Drawer Cash
    // (%1)" the brackets belong to the text, so PKR gives "Opening Drawer Cash (PKR)" without
    // adding any.
    return kCashierShiftTexts;
}

} // namespace tv::l10n
