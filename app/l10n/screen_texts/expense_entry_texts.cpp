// The add expense entry screen: its bar's switch, party hint and the refusals of its save.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kExpenseEntryTexts[] = {
    {u"To Cash Out", u"کیش آؤٹ پر جائیں", u"Cash Out par jayein"},
    {u"To Cash In", u"کیش اِن پر جائیں", u"Cash In par jayein"},
    {u"Select Party (Customer / Supplier)", u"پارٹی منتخب کریں (گاہک / سپلائر)", u"Party chunein (Customer / Supplier)"},
    {u"Amount must be greater than zero", u"رقم صفر سے زیادہ ہونی چاہیے", u"Amount zero se zyada honi chahiye"},
    {u"Failed to save entry.", u"اندراج محفوظ نہیں ہو سکا۔", u"Entry mehfooz nahi ho saki."},
    // A recycle-bin restore of an entry whose account is deleted too.
    {u"This entry's account was deleted. Restore the account first.", u"اس اندراج کا کھاتہ ڈیلیٹ ہو چکا ہے۔ پہلے کھاتہ بحال کریں۔",
     u"Is entry ka khata delete ho chuka hai. Pehle khata bahal karein."},
};
} // namespace

std::span<const ScreenText> expenseEntryTexts()
{
    return kExpenseEntryTexts;
}

} // namespace tv::l10n
