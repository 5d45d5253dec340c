// The expense reports and the expense entry detail page (the delete's question and its answers
// are the expense book's, which asks them too).
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kExpenseDetailTexts[] = {
    {u"Expense Summary Report", u"اخراجات کی خلاصہ رپورٹ", u"Kharchon ki Khulasa Report"},
    {u"Expense Book Report", u"اخراجات بک رپورٹ", u"Kharcha Book Report"},
    {u"%1 - Detailed Report", u"%1 - تفصیلی رپورٹ", u"%1 - Tafseeli Report"},
    // Money out only: money in is its own total beside it.
    {u"Total Expenses", u"کل اخراجات", u"Kul Kharchay"},
    {u"Entries Count", u"اندراجات کی تعداد", u"Entries ki Tadaad"},
    {u"No expenses found in selected date range", u"منتخب تاریخوں میں کوئی خرچہ نہیں ملا",
     u"Chuni gayi tareekhon mein koi kharcha nahi mila"},
    // Where entries of an account that no longer exists are counted.
    {u"Uncategorized", u"بغیر کھاتہ", u"Baghair khata"},
    {u"Details", u"تفصیل", u"Tafseel"},
    {u"✓ Cash In entry updated successfully", u"✓ کیش ان اندراج کامیابی سے اپ ڈیٹ ہو گیا",
     u"✓ Cash In entry kamyabi se update ho gayi"},
    {u"✓ Expense entry updated successfully", u"✓ خرچے کا اندراج کامیابی سے اپ ڈیٹ ہو گیا",
     u"✓ Kharche ki entry kamyabi se update ho gayi"},
};
} // namespace

std::span<const ScreenText> expenseDetailTexts()
{
    return kExpenseDetailTexts;
}

} // namespace tv::l10n
