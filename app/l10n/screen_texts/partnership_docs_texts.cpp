// The partnership reports, agreements and audit log tabs.
// "Cancel", "Error: " and "APPROVED" come from the tables before this one.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// No row here has a numbered marker; values are meant to be joined to the end of a fragment
// instead. That is why "Effective Date: " and "Actor: " end in a space and " • Status: " has one
// on both sides: the pieces "Actor: " and "Admin" give "Actor: Admin". Trimming these spaces in
// any language would glue label and value together. Joining works because the value comes last in
// all three languages; a translation that needs it in the middle would call for a marker and a
// change in the calling code.
constexpr ScreenText kPartnershipDocsTexts[] = {
    // The reports tab.
    {u"Partnership Summary & Capital Statement", u"شراکت کا خلاصہ اور سرمایہ اسٹیٹمنٹ", u"Shirakat ka Khulasa aur Sarmaya Statement"},
    {u"Full A4 PDF statement with partner balances and capital ledger.",
     u"شراکت داروں کے بیلنس اور سرمایہ کھاتے کے ساتھ مکمل A4 PDF اسٹیٹمنٹ۔",
     u"Shirakat daaron ke balance aur sarmaya khate ke sath mukammal A4 PDF statement."},
    {u"Profit & Loss Distribution Report", u"نفع و نقصان کی تقسیم کی رپورٹ", u"Nafa o Nuqsan ki Taqseem ki Report"},
    {u"Breakdown of revenue, expenses, retained reserves and partner shares.",
     u"آمدنی، اخراجات، محفوظ ذخائر اور شراکت داروں کے حصوں کی تفصیل۔",
     u"Aamdani, akhrajaat, mehfooz zakhair aur shirakat daaron ke hisson ki tafseel."},
    {u"No calculation available to print.", u"پرنٹ کرنے کے لیے کوئی حساب موجود نہیں۔", u"Print karne ke liye koi hisaab mojood nahi."},
    {u"The distribution report was not printed: ", u"تقسیم کی رپورٹ پرنٹ نہیں ہوئی: ", u"Taqseem ki report print nahi hui: "},
    {u"The screen closed before the report was read.", u"رپورٹ پڑھنے سے پہلے اسکرین بند ہو گئی۔",
     u"Report parhne se pehle screen band ho gayi."},
    // The agreements tab and its dialog.
    {u"Add Agreement Deed", u"معاہدہ نامہ شامل کریں", u"Muahida Nama Shamil Karein"},
    {u"No agreement deeds recorded.", u"کوئی معاہدہ نامہ درج نہیں۔", u"Koi muahida nama darj nahi."},
    {u"Effective Date: ", u"نفاذ کی تاریخ: ", u"Nifaz ki Tareekh: "},
    {u" • Status: ", u" • حیثیت: ", u" • Haisiyat: "},
    {u"Add Agreement Document", u"معاہدے کی دستاویز شامل کریں", u"Muahide ki Dastavez Shamil Karein"},
    {u"Title *", u"عنوان *", u"Unwan *"},
    {u"Version", u"ورژن", u"Version"},
    {u"Terms & Conditions / Clauses", u"شرائط و ضوابط / شقیں", u"Sharait o Zawabit / Shiqein"},
    {u"Save Agreement", u"معاہدہ محفوظ کریں", u"Muahida Mehfooz Karein"},
    {u"Enter the deed's title.", u"معاہدہ نامے کا عنوان لکھیں۔", u"Muahida name ka unwan likhein."},
    {u"The agreement was not saved.", u"معاہدہ محفوظ نہیں ہوا۔", u"Muahida mehfooz nahi hua."},
    // The audit log tab.
    {u"No audit log entries.", u"آڈٹ لاگ میں کوئی اندراج نہیں۔", u"Audit log mein koi indraj nahi."},
    {u"Actor: ", u"کرنے والا: ", u"Karne wala: "},
    {u"Admin", u"ایڈمن", u"Admin"},
};
} // namespace

// Gives read-only access to the report, agreement and audit log texts. The rows are compile-time
// constants, so the call has no setup to wait for, changes no state and returns the same view each
// time.
std::span<const ScreenText> partnershipDocsTexts()
{
    // The view takes its length from the array's type, so a row added to or removed from the table
    // is counted without any number to update here.
    return kPartnershipDocsTexts;
}

} // namespace tv::l10n
