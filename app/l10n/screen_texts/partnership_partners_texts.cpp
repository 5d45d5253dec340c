// The partners and capital ledger tabs with their dialogs.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Rows with brackets supply the brackets themselves: PKR put into "Amount (%1) *" gives "Amount
// (PKR) *". The customer and supplier rows take two values, so X and Y give "X (Customer • Y)",
// and the word between them is translated with the row. "BANK_TRANSFER" keeps its underscore in
// the English column only, while both translations show ordinary words. The percent sign that ends
// "Agreed Profit Share %" is plain text.
constexpr ScreenText kPartnershipPartnersTexts[] = {
    // The partners tab.
    {u"No partners registered yet.", u"ابھی کوئی شراکت دار درج نہیں۔", u"Abhi koi shirakat daar darj nahin."},
    {u"Add First Partner", u"پہلا شراکت دار شامل کریں", u"Pehla shirakat daar shamil karein"},
    {u"Add Partner", u"شراکت دار شامل کریں", u"Shirakat daar shamil karein"},
    {u"Current Capital", u"موجودہ سرمایہ", u"Maujooda sarmaya"},
    {u"Equity Share", u"ملکیت کا حصہ", u"Malkiyat ka hissa"},
    {u"Deed: %1", u"معاہدہ: %1", u"Muahida: %1"},
    {u"Payment: %1 (%2)", u"ادائیگی: %1 (%2)", u"Adaigi: %1 (%2)"},
    {u"INACTIVE", u"غیر فعال", u"GHAIR FAAL"},
    {u"BANK_TRANSFER", u"بینک ٹرانسفر", u"BANK TRANSFER"},
    // The partner dialog.
    {u"Select Customer / Party (Autofill)", u"گاہک / پارٹی منتخب کریں (خودکار)", u"Gahak / party muntakhib karein (khudkaar)"},
    {u"+ Enter Custom Partner Manually", u"+ شراکت دار خود درج کریں", u"+ Shirakat daar khud darj karein"},
    {u"%1 (Customer • %2)", u"%1 (گاہک • %2)", u"%1 (Gahak • %2)"},
    {u"%1 (Supplier • %2)", u"%1 (سپلائر • %2)", u"%1 (Supplier • %2)"},
    {u"Imported from Customer ledger", u"گاہک کے کھاتے سے لیا گیا", u"Gahak ke khatay se liya gaya"},
    {u"Imported from Supplier ledger", u"سپلائر کے کھاتے سے لیا گیا", u"Supplier ke khatay se liya gaya"},
    {u"Full Name *", u"پورا نام *", u"Poora naam *"},
    {u"CNIC / National ID", u"شناختی کارڈ نمبر", u"CNIC / Shanakhti card"},
    {u"Initial Investment Capital (%1) *", u"ابتدائی سرمایہ (%1) *", u"Ibtidai sarmaya (%1) *"},
    {u"Agreed Profit Share %", u"طے شدہ منافع کا حصہ %", u"Tay shuda munafa ka hissa %"},
    {u"Payment Preferences / Bank Details", u"ادائیگی کا طریقہ / بینک کی تفصیل", u"Adaigi ka tareeqa / bank ki tafseel"},
    {u"Save Partner", u"شراکت دار محفوظ کریں", u"Shirakat daar mehfooz karein"},
    {u"The agreed share must be between 0 and 100.", u"طے شدہ حصہ 0 اور 100 کے درمیان ہو۔", u"Tay shuda hissa 0 aur 100 ke darmiyan ho."},
    {u"Agreed shares of the active partners with this one: %1", u"اس سمیت فعال شراکت داروں کے طے شدہ حصے: %1",
     u"Is samait faal shirakat daaron ke tay shuda hisse: %1"},
    {u"Partner added.", u"شراکت دار شامل ہو گیا۔", u"Shirakat daar shamil ho gaya."},
    // The capital ledger tab and its dialog.
    {u"No capital transactions in ledger.", u"سرمائے کے کھاتے میں کوئی لین دین نہیں۔", u"Sarmaye ke khatay mein koi len den nahin."},
    {u"Record Capital Movement", u"سرمائے کی نقل و حرکت درج کریں", u"Sarmaye ki naql o harkat darj karein"},
    {u"Bal: %1", u"بقایا: %1", u"Baqaya: %1"},
    {u"Record Capital Transaction", u"سرمائے کا لین دین درج کریں", u"Sarmaye ka len den darj karein"},
    {u"Select Partner", u"شراکت دار منتخب کریں", u"Shirakat daar muntakhib karein"},
    {u"Transaction Type", u"لین دین کی قسم", u"Len den ki qism"},
    {u"Additional Capital Investment", u"اضافی سرمایہ کاری", u"Izafi sarmaya kari"},
    {u"Amount (%1) *", u"رقم (%1) *", u"Raqam (%1) *"},
    {u"Narration / Remarks", u"تفصیل / ریمارکس", u"Tafseel / remarks"},
    {u"Save Entry", u"اندراج محفوظ کریں", u"Indraaj mehfooz karein"},
    {u"Available to withdraw: %1", u"نکالنے کے لیے دستیاب: %1", u"Nikalne ke liye dastiyab: %1"},
    {u"A withdrawal can be at most %1.", u"زیادہ سے زیادہ %1 نکالے جا سکتے ہیں۔", u"Zyada se zyada %1 nikale ja sakte hain."},
    {u"Capital entry saved.", u"سرمائے کا اندراج محفوظ ہو گیا۔", u"Sarmaye ka indraaj mehfooz ho gaya."},
};
} // namespace

// The limits 0 and 100 are written into the agreed-share text in each language, so they do not
// follow a changed check by themselves. The row that totals the agreed shares ends in a bare %1,
// so a percent sign appears only if the value brings it, unlike the "%1%" rows of the money table.
std::span<const ScreenText> partnershipPartnersTexts()
{
    // This function is the only way to the table from other files, because the unnamed namespace
    // hides the array's name. The table can thus be renamed or split with changes to this file
    // alone, as long as one continuous run of rows is returned, which is what a span needs.
    return kPartnershipPartnersTexts;
}

} // namespace tv::l10n
