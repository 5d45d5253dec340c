// The add staff form and the attendance and payment dialogs.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kStaffDialogTexts[] = {
    // The add and edit form.
    {u"Staff Name", u"ملازم کا نام", u"Mulazim ka naam"},
    {u"CNIC Number (Optional)", u"شناختی کارڈ نمبر (اختیاری)", u"CNIC number (ikhtiyari)"},
    {u"Role / Designation (e.g. Cashier, Manager)", u"عہدہ (مثلاً کیشیئر، مینیجر)", u"Ohda (maslan cashier, manager)"},
    {u"Select Salary Type", u"تنخواہ کی قسم چنیں", u"Tankhwah ki qisam chunein"},
    {u"Monthly", u"ماہانہ", u"Mahana"},
    {u"Weekly", u"ہفتہ وار", u"Hafta war"},
    {u"Daily", u"روزانہ", u"Rozana"},
    {u"Hourly", u"فی گھنٹہ", u"Fi ghanta"},
    {u"Enter Staff Salary", u"ملازم کی تنخواہ لکھیں", u"Mulazim ki tankhwah likhein"},
    {u"/Month", u"/ماہ", u"/Mahina"},
    {u"/Week", u"/ہفتہ", u"/Hafta"},
    {u"/Day", u"/دن", u"/Din"},
    {u"/Hour", u"/گھنٹہ", u"/Ghanta"},
    {u"%1 Hrs", u"%1 گھنٹے", u"%1 ghante"},
    {u"Working Hours", u"کام کے گھنٹے", u"Kaam ke ghante"},
    {u"Joining Date", u"شمولیت کی تاریخ", u"Shamooliat ki tareekh"},
    {u"Select Working Hours", u"کام کے گھنٹے چنیں", u"Kaam ke ghante chunein"},
    {u"\u2713 Staff member added successfully!", u"\u2713 ملازم کامیابی سے شامل ہو گیا!", u"\u2713 Mulazim kamyabi se shamil ho gaya!"},
    {u"\u2713 Staff member updated!", u"\u2713 ملازم کی تفصیل بدل گئی!", u"\u2713 Mulazim ki tafseel badal gayi!"},
    {u"Failed to add staff member", u"ملازم شامل نہیں ہو سکا", u"Mulazim shamil nahi ho saka"},
    {u"Failed to update staff member", u"ملازم کی تفصیل نہیں بدلی جا سکی", u"Mulazim ki tafseel nahi badli ja saki"},
    // The attendance dialog.
    {u"Present (P)", u"حاضر (P)", u"Hazir (P)"},
    {u"Full working day credited", u"پورا دن شمار ہوا", u"Poora din shumar hua"},
    {u"Half Day (H)", u"آدھا دن (H)", u"Aadha din (H)"},
    {u"0.5 day credited / 50% deduction", u"آدھا دن شمار / 50% کٹوتی", u"Aadha din shumar / 50% katauti"},
    {u"Paid Leave (L)", u"تنخواہ والی چھٹی (L)", u"Tankhwah wali chhutti (L)"},
    {u"Excused leave without pay cut", u"چھٹی، تنخواہ میں کٹوتی نہیں", u"Chhutti, tankhwah mein katauti nahi"},
    {u"Absent (A)", u"غیر حاضر (A)", u"Ghair hazir (A)"},
    {u"Deducts 1 full day rate", u"ایک پورے دن کی کٹوتی", u"Aik poore din ki katauti"},
    {u"Clear / Unmarked (-)", u"صاف / بغیر نشان (-)", u"Saaf / baghair nishan (-)"},
    {u"Reset day to blank (nothing marked)", u"دن کو خالی کریں (کوئی نشان نہیں)", u"Din ko khali karein (koi nishan nahi)"},
    // The payment dialog.
    {u"Pay Salary - %1", u"تنخواہ دیں - %1", u"Tankhwah dein - %1"},
    {u"Give Advance - %1", u"ایڈوانس دیں - %1", u"Advance dein - %1"},
    {u"Add Bonus / Overtime - %1", u"بونس / اوور ٹائم - %1", u"Bonus / overtime - %1"},
    {u"Record Deduction - %1", u"کٹوتی درج کریں - %1", u"Katauti darj karein - %1"},
    {u"Salary Payment (%1)", u"تنخواہ کی ادائیگی (%1)", u"Tankhwah ki adaigi (%1)"},
    {u"Salary Advance (%1)", u"تنخواہ کا ایڈوانس (%1)", u"Tankhwah ka advance (%1)"},
    {u"Overtime / Bonus (%1)", u"اوور ٹائم / بونس (%1)", u"Overtime / bonus (%1)"},
    {u"Deduction / Fine (%1)", u"کٹوتی / جرمانہ (%1)", u"Katauti / jurmana (%1)"},
    {u"Amount (Rs)", u"رقم (روپے)", u"Raqam (Rs)"},
    {u"Post Expense in Cash Book / Ledger", u"خرچ کیش بک / کھاتے میں درج کریں", u"Kharch cash book / khate mein darj karein"},
    {u"Payment not saved: %1", u"ادائیگی محفوظ نہیں ہوئی: %1", u"Adaigi mehfooz nahi hui: %1"},
};
} // namespace

std::span<const ScreenText> staffDialogTexts()
{
    return kStaffDialogTexts;
}

} // namespace tv::l10n
