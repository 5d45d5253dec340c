// The cashier hub's whole tracking tab and before/after comparison tab, and their PDFs.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Holds the wording of the tracking and comparison tabs and of their PDFs, each row giving the key
// text, Urdu script and Roman Urdu. The accessor returns the constant table in one view, in the
// order written here. Markers are matched by number, not by position: "No bills recorded by %1 in
// %2." with Ali and May gives "May mein Ali ka koi bill darj nahi." in Roman Urdu, where %2 comes
// first. The cashier sales report also takes its Items and Net from here, so removing or rewording
// those keys affects that report as well.
constexpr ScreenText kCashierTrackingTexts[] = {
    // The tracking tab.
    {u"Search cashier, bill #, product...", u"کیشیئر، بل نمبر، پروڈکٹ تلاش کریں...", u"Cashier, bill number, product talash karein..."},
    {u"All Cashiers (Audit Trail)", u"تمام کیشیئر (آڈٹ ریکارڈ)", u"Tamam cashier (audit record)"},
    {u"Whole Tracking PDF", u"مکمل ٹریکنگ پی ڈی ایف", u"Mukammal tracking PDF"},
    {u"No activity matches the selected filters.", u"منتخب فلٹرز سے کوئی سرگرمی نہیں ملتی۔", u"Muntakhib filters se koi sargarmi nahi milti."},
    {u"The bills of this period could not be read.", u"اس مدت کے بل پڑھے نہیں جا سکے۔", u"Is muddat ke bill parhe nahi ja sake."},
    {u"%1 bills • %2", u"%1 بل • %2", u"%1 bill • %2"},
    {u"%1 bills (%2)", u"%1 بل (%2)", u"%1 bill (%2)"},
    {u"%1 ret (%2)", u"%1 واپسی (%2)", u"%1 wapsi (%2)"},
    {u"RETURN", u"واپسی", u"WAPSI"},
    {u"[RET]", u"[واپس]", u"[Wapas]"},
    {u"Bills day by day", u"دن بہ دن بل", u"Din ba din bill"},
    {u"Unscheduled / General", u"غیر طے شدہ / عام", u"Ghair tay shuda / Aam"},
    {u"Bill %1 is no longer in the bill book.", u"بل %1 اب بل بک میں نہیں ہے۔", u"Bill %1 ab bill book mein nahi hai."},
    {u"Bill %1 could not be read. Please try again.", u"بل %1 پڑھا نہیں جا سکا۔ دوبارہ کوشش کریں۔", u"Bill %1 parha nahi ja saka. Dobara koshish karein."},
    // The tracking PDF.
    {u" — Whole Date-by-Date Cashier Tracking", u" — تاریخ وار مکمل کیشیئر ٹریکنگ", u" — Tareekh war mukammal cashier tracking"},
    {u"Period: %1", u"مدت: %1", u"Muddat: %1"},
    {u"Generated: %1", u"تیار کردہ: %1", u"Tayyar karda: %1"},
    {u"%1 bills  |  Net: %2", u"%1 بل  |  خالص: %2", u"%1 bill  |  Khalis: %2"},
    {u"Returns: %1 (%2)", u"واپسی: %1 (%2)", u"Wapsi: %1 (%2)"},
    {u"Time", u"وقت", u"Waqt"},
    {u"Cashier & Slot", u"کیشیئر اور شفٹ", u"Cashier aur shift"},
    {u"Items", u"اشیاء", u"Ashya"},
    {u"Net", u"خالص", u"Khalis"},
    {u"(RETURN)", u"(واپسی)", u"(Wapsi)"},
    {u"Talvoro Whole Cashier Audit  •  Page %1 of %2", u"Talvoro مکمل کیشیئر آڈٹ  •  صفحہ %1 از %2",
     u"Talvoro mukammal cashier audit  •  Safha %1 az %2"},
    {u"Whole Cashier Tracking Audit", u"مکمل کیشیئر ٹریکنگ آڈٹ", u"Mukammal cashier tracking audit"},
    // The comparison tab.
    {u"Compare Cashier:", u"کیشیئر کا موازنہ:", u"Cashier ka muwazna:"},
    {u"Select Cashier", u"کیشیئر منتخب کریں", u"Cashier muntakhib karein"},
    {u"Export Compare PDF", u"موازنہ پی ڈی ایف بنائیں", u"Muwazna PDF banayein"},
    {u"No bills recorded by %1 in %2.", u"%2 میں %1 کا کوئی بل درج نہیں۔", u"%2 mein %1 ka koi bill darj nahi."},
    {u"Cashier Activity Window (%1): %2  ->  %3", u"کیشیئر کی سرگرمی کا وقت (%1): %2  ->  %3",
     u"Cashier ki sargarmi ka waqt (%1): %2  ->  %3"},
    {u"Store before %1 started", u"%1 کے شروع کرنے سے پہلے دکان", u"%1 ke shuru karne se pehle dukan"},
    {u"Store after %1 ended", u"%1 کے ختم کرنے کے بعد دکان", u"%1 ke khatam karne ke baad dukan"},
    {u"Delta vs Before: %1  |  Avg: %2", u"پہلے سے فرق: %1  |  اوسط: %2", u"Pehle se farq: %1  |  Ausat: %2"},
    {u"Bills: %1 • Units: %2 • Avg Bill: %3", u"بل: %1 • یونٹ: %2 • اوسط بل: %3", u"Bill: %1 • Unit: %2 • Ausat bill: %3"},
    {u"Returns (%1): %2", u"واپسی (%1): %2", u"Wapsi (%1): %2"},
    {u"Before Shift", u"شفٹ سے پہلے", u"Shift se pehle"},
    {u"Cashier Work", u"کیشیئر کا کام", u"Cashier ka kaam"},
    {u"After Shift", u"شفٹ کے بعد", u"Shift ke baad"},
    {u"Store Total", u"دکان کا کل", u"Dukan ka kul"},
    {u"All Cashiers Side-by-Side Comparison (%1)", u"تمام کیشیئرز کا ساتھ ساتھ موازنہ (%1)", u"Tamam cashiers ka sath sath muwazna (%1)"},
    {u"No sales data in %1 to compare.", u"%1 میں موازنے کے لیے فروخت کا کوئی ڈیٹا نہیں۔", u"%1 mein muwazne ke liye farokht ka koi data nahi."},
    {u"%1 (%2 bills • %3 products)", u"%1 (%2 بل • %3 پروڈکٹس)", u"%1 (%2 bill • %3 products)"},
    {u"%1  (Avg %2)", u"%1  (اوسط %2)", u"%1  (Ausat %2)"},
    // The comparison PDF.
    {u" — Before vs After Shift Compare", u" — شفٹ سے پہلے اور بعد کا موازنہ", u" — Shift se pehle aur baad ka muwazna"},
    {u"Window", u"وقت کا حصہ", u"Waqt ka hissa"},
    {u"Units Sold", u"فروخت شدہ یونٹ", u"Farokht shuda unit"},
    {u"Avg Bill", u"اوسط بل", u"Ausat bill"},
    {u"All Cashiers Leaderboard (%1)", u"تمام کیشیئرز کی درجہ بندی (%1)", u"Tamam cashiers ki darja bandi (%1)"},
    {u"Products", u"پروڈکٹس", u"Products"},
    {u"Talvoro Cashier Comparison  •  Page %1 of %2", u"Talvoro کیشیئر موازنہ  •  صفحہ %1 از %2", u"Talvoro cashier muwazna  •  Safha %1 az %2"},
    {u"Cashier Before/After Compare (%1)", u"کیشیئر پہلے/بعد موازنہ (%1)", u"Cashier pehle/baad muwazna (%1)"},
};
} // namespace

// Some rows returned here are near twins of rows in other tables. "%1 bills • %2" is also how the
// hub's "%1 bills • %2 share" begins, and "Generated: %1" carries a marker where the sales
// report's "Generated: " expects its value to be added after it. The full key decides which is
// meant, so a marker or an ending must not be dropped to make them alike. The return marks also
// stand apart: RETURN, [RET] and (RETURN) are three keys, and their brackets are kept in the
// translations.
std::span<const ScreenText> cashierTrackingTexts()
{
    // The PDF title rows start with a space and a long dash so that they can follow a name, and
    // the view passes that space on. Trimming the texts after reading them would join the name to
    // the dash.
    return kCashierTrackingTexts;
}

} // namespace tv::l10n
