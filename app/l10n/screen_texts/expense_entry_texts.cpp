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
    // The expense stores' refusals and write failures (the full disk is the stores' shared text).
    {u"Please choose a valid date for this entry.", u"اس اندراج کے لیے درست تاریخ منتخب کریں۔", u"Is entry ke liye durust tareekh chunein."},
    {u"The disk is full: this entry was not saved", u"ڈسک بھر گئی ہے: یہ اندراج محفوظ نہیں ہوا", u"Disk bhar gayi hai: yeh entry mehfooz nahi hui"},
    {u"This deleted record cannot be read, so it cannot be put back.", u"یہ ڈیلیٹ شدہ ریکارڈ پڑھا نہیں جا سکتا، اس لیے واپس نہیں لایا جا سکتا۔",
     u"Yeh delete shuda record parha nahi ja sakta, is liye wapas nahi laya ja sakta."},
};
} // namespace

std::span<const ScreenText> expenseEntryTexts()
{
    return kExpenseEntryTexts;
}

} // namespace tv::l10n
