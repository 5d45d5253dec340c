// The partnership workspace's frame: app bar, picker, tab chips, empty view and create dialog.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// A row has no identifier besides its texts, so changing the English one, even its dash or the
// trailing " *" of a required field, changes what the row can be matched by. "Create New
// Partnership", "Create New", "Create" and "Create Partnership" are therefore four separate rows.
// The letters A and B in the two method names stay Latin in each language, so the methods can be
// told apart whichever one is shown. The 3 in the demo data row is fixed text in all three
// languages and has to be edited by hand if the demo gets another number of partners.
constexpr ScreenText kPartnershipFrameTexts[] = {
    {u"Export PDF Statement", u"پی ڈی ایف اسٹیٹمنٹ برآمد کریں", u"PDF statement export karein"},
    {u"Create New Partnership", u"نئی شراکت بنائیں", u"Nayi shirakat banayein"},
    {u"Error loading partnership: ", u"شراکت لوڈ کرنے میں خرابی: ", u"Shirakat load karne mein kharabi: "},
    {u"No Business Partnership Found", u"کوئی کاروباری شراکت نہیں ملی", u"Koi karobari shirakat nahin mili"},
    {u"Create a new partnership or load instant demo data with 3 partners and profit distributions.",
     u"نئی شراکت بنائیں یا 3 شراکت داروں اور منافع کی تقسیم والا ڈیمو ڈیٹا فوراً لوڈ کریں۔",
     u"Nayi shirakat banayein ya 3 shirakat daaron aur munafa ki taqseem wala demo data foran load karein."},
    {u"Create New", u"نئی بنائیں", u"Nayi banayein"},
    {u"Create", u"بنائیں", u"Banayein"},
    {u"Create Partnership", u"شراکت بنائیں", u"Shirakat banayein"},
    {u"Partnership Name *", u"شراکت کا نام *", u"Shirakat ka naam *"},
    {u"Enter the partnership's name.", u"شراکت کا نام لکھیں۔", u"Shirakat ka naam likhein."},
    {u"Profit Sharing Method", u"منافع کی تقسیم کا طریقہ", u"Munafa ki taqseem ka tareeqa"},
    {u"Loss Sharing Method", u"نقصان کی تقسیم کا طریقہ", u"Nuqsan ki taqseem ka tareeqa"},
    {u"Method A — Investment-Proportional", u"طریقہ A — سرمایہ کے تناسب سے", u"Tareeqa A — sarmaye ke tanasub se"},
    {u"Method B — Agreement-Based", u"طریقہ B — معاہدے کے مطابق", u"Tareeqa B — muahide ke mutabiq"},
    {u"Proportional to Capital", u"سرمایہ کے تناسب سے", u"Sarmaye ke tanasub se"},
    {u"Agreement %", u"معاہدے کا %", u"Muahide ka %"},
    {u"Equal Split", u"برابر تقسیم", u"Barabar taqseem"},
    {u"No business is open, so no partnership was created.", u"کوئی کاروبار کھلا نہیں، اس لیے شراکت نہیں بنی۔",
     u"Koi karobar khula nahin, is liye shirakat nahin bani."},
    {u"The summary statement was not printed: ", u"خلاصہ اسٹیٹمنٹ پرنٹ نہیں ہوئی: ", u"Khulasa statement print nahin hui: "},
    {u"Choose Partnership", u"شراکت منتخب کریں", u"Shirakat muntakhib karein"},
    // The tab titles the shell's texts do not hold already.
    {u"Capital Ledger", u"سرمایہ کھاتہ", u"Sarmaya khata"},
    {u"Profit Distribution", u"منافع کی تقسیم", u"Munafa ki taqseem"},
    {u"Profit Accounts", u"منافع کھاتے", u"Munafa khate"},
    {u"Payouts & Withdrawals", u"ادائیگیاں اور نکاسی", u"Adayigiyan aur nikasi"},
    {u"Loss Management", u"نقصان کا انتظام", u"Nuqsan ka intezam"},
    {u"Reports & Statements", u"رپورٹس اور اسٹیٹمنٹس", u"Reports aur statements"},
    {u"Agreements", u"معاہدے", u"Muahide"},
    {u"Audit Logs", u"آڈٹ ریکارڈ", u"Audit record"},
};
} // namespace

// The two failure texts, "Error loading partnership: " and "The summary statement was not printed:
// ", end in a space so that a reason can follow. The percent sign of "Agreement %" is plain text.
std::span<const ScreenText> partnershipFrameTexts()
{
    // Only a pointer and a length are passed back; the rows stay where they are, and the const
    // element type keeps callers from changing them.
    return kPartnershipFrameTexts;
}

} // namespace tv::l10n
