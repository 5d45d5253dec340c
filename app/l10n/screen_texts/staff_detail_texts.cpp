// A member's page, the status marks and the staff statement report.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kStaffDetailTexts[] = {
    // The marks of a day, wherever they are shown.
    {u"Present", u"حاضر", u"Haazir"},
    {u"Absent", u"غیر حاضر", u"Ghair haazir"},
    {u"Half Day", u"آدھا دن", u"Aadha din"},
    {u"Paid Leave", u"تنخواہ والی چھٹی", u"Tankhwah wali chhutti"},
    {u"Unmarked", u"بغیر نشان", u"Baghair nishan"},
    // The member's page.
    {u"Staff Profile", u"عملے کا پروفائل", u"Amle ka profile"},
    {u"Staff record not found.", u"عملے کا ریکارڈ نہیں ملا۔", u"Amle ka record nahi mila."},
    {u"Download Monthly Statement PDF", u"ماہانہ اسٹیٹمنٹ PDF ڈاؤن لوڈ کریں", u"Mahana statement PDF download karein"},
    {u"Print Statement", u"اسٹیٹمنٹ پرنٹ کریں", u"Statement print karein"},
    {u"Edit Staff", u"عملے میں ترمیم", u"Amle mein tarmeem"},
    {u"Delete Staff", u"عملہ حذف کریں", u"Amla hazf karein"},
    {u"Previous Month", u"پچھلا مہینہ", u"Pichhla mahina"},
    {u"Next Month", u"اگلا مہینہ", u"Agla mahina"},
    {u"MONTHLY RECORD & PAYROLL", u"ماہانہ ریکارڈ اور تنخواہ", u"Mahana record aur tankhwah"},
    {u"NET BALANCE DUE (%1)", u"خالص واجب الادا بقایا (%1)", u"Khalis wajib-ul-ada baqaya (%1)"},
    {u"Earned Base", u"کمائی گئی بنیادی تنخواہ", u"Kamayi gayi bunyadi tankhwah"},
    {u"Absent/Half Cut", u"غیر حاضری/آدھے دن کی کٹوتی", u"Ghair haazri/aadhe din ki katauti"},
    {u"Bonus (+)", u"بونس (+)", u"Bonus (+)"},
    {u"Advances (-)", u"پیشگیاں (-)", u"Peshgiyan (-)"},
    {u"Salary Paid (-)", u"ادا شدہ تنخواہ (-)", u"Ada shuda tankhwah (-)"},
    {u"Fines/Ded (-)", u"جرمانے/کٹوتی (-)", u"Jurmane/katauti (-)"},
    {u"Pay Salary", u"تنخواہ ادا کریں", u"Tankhwah ada karein"},
    {u"Give Advance", u"پیشگی دیں", u"Peshgi dein"},
    {u"Add Bonus", u"بونس شامل کریں", u"Bonus shamil karein"},
    {u"Deduction", u"کٹوتی", u"Katauti"},
    {u"Whole-Month Attendance (%1)", u"پورے مہینے کی حاضری (%1)", u"Poore mahine ki haazri (%1)"},
    {u"Present: %1", u"حاضر: %1", u"Haazir: %1"},
    {u"Absent: %1", u"غیر حاضر: %1", u"Ghair haazir: %1"},
    {u"Half: %1", u"آدھا: %1", u"Aadha: %1"},
    {u"Leave: %1", u"چھٹی: %1", u"Chhutti: %1"},
    {u"Blank: %1", u"خالی: %1", u"Khali: %1"},
    {u"Mon", u"پیر", u"Peer"},
    {u"Tue", u"منگل", u"Mangal"},
    {u"Wed", u"بدھ", u"Budh"},
    {u"Thu", u"جمعرات", u"Jumeraat"},
    {u"Fri", u"جمعہ", u"Jumma"},
    {u"Sat", u"ہفتہ", u"Hafta"},
    {u"Sun", u"اتوار", u"Itwaar"},
    {u"Tip: Unmarked days stay blank (\"-\") by default. Tap any date to mark Present, Half Day, Leave, Absent, or Clear.",
     u"مشورہ: بغیر نشان دن خود بخود خالی (\"-\") رہتے ہیں۔ حاضر، آدھا دن، چھٹی، غیر حاضر لگانے یا صاف کرنے کے لیے کسی بھی تاریخ کو دبائیں۔",
     u"Mashwara: Baghair nishan din khud ba khud khali (\"-\") rehte hain. Haazir, aadha din, chhutti, ghair haazir lagane ya saaf karne ke liye kisi bhi tareekh ko dabayein."},
    {u" — Payment & Advance History", u" — ادائیگی اور پیشگی کی تاریخ", u" — Adayigi aur peshgi ki tareekh"},
    {u"All Months", u"تمام مہینے", u"Tamam mahine"},
    {u"Bonus", u"بونس", u"Bonus"},
    // A payment's kind as its row names it.
    {u"Salary Paid", u"ادا شدہ تنخواہ", u"Ada shuda tankhwah"},
    {u"Advance Taken", u"لی گئی پیشگی", u"Li gayi peshgi"},
    {u"Bonus / Overtime", u"بونس / اوور ٹائم", u"Bonus / overtime"},
    {u"Deduction / Fine", u"کٹوتی / جرمانہ", u"Katauti / jurmana"},
    {u"Remove entry", u"اندراج ہٹائیں", u"Indraaj hatayein"},
    {u"No salary, advance, or bonus transactions recorded for this period yet.",
     u"اس مدت میں ابھی تک تنخواہ، پیشگی یا بونس کا کوئی لین دین درج نہیں ہوا۔",
     u"Is muddat mein abhi tak tankhwah, peshgi ya bonus ka koi lain dain darj nahi hua."},
    {u"Entry moved to the Recycle Bin", u"اندراج ری سائیکل بن میں چلا گیا", u"Indraaj recycle bin mein chala gaya"},
    {u"Entry was not removed", u"اندراج نہیں ہٹا", u"Indraaj nahi hata"},
    {u"Entry was not removed: %1", u"اندراج نہیں ہٹا: %1", u"Indraaj nahi hata: %1"},
    {u"Attendance was not saved", u"حاضری محفوظ نہیں ہوئی", u"Haazri mehfooz nahi hui"},
    {u"Move to Recycle Bin?", u"ری سائیکل بن میں بھیجیں؟", u"Recycle bin mein bhejein?"},
    {u"Move %1 to the Recycle Bin?", u"%1 کو ری سائیکل بن میں بھیجیں؟", u"%1 ko recycle bin mein bhejein?"},
    {u"Staff member was not deleted", u"عملے کا رکن حذف نہیں ہوا", u"Amle ka rukn hazf nahi hua"},
    {u"Staff member was not deleted: %1", u"عملے کا رکن حذف نہیں ہوا: %1", u"Amle ka rukn hazf nahi hua: %1"},
    // The member's monthly statement.
    {u"Staff Statement: %1", u"عملے کا اسٹیٹمنٹ: %1", u"Amle ka statement: %1"},
    {u"%1 - Statement", u"%1 - اسٹیٹمنٹ", u"%1 - Statement"},
    {u"Powered by: Talvoro · Individual Staff Statement (%1)", u"Powered by: Talvoro · انفرادی عملہ اسٹیٹمنٹ (%1)",
     u"Powered by: Talvoro · Infiradi amla statement (%1)"},
    {u"CNIC: %1", u"شناختی کارڈ: %1", u"CNIC: %1"},
    {u"Rate: %1 / %2", u"شرح: %1 / %2", u"Sharah: %1 / %2"},
    {u"Present / Half / Leave", u"حاضر / آدھا / چھٹی", u"Haazir / aadha / chhutti"},
    {u"Absent / Unmarked", u"غیر حاضر / بغیر نشان", u"Ghair haazir / baghair nishan"},
    {u"Paid & Advance (-)", u"ادا شدہ اور پیشگی (-)", u"Ada shuda aur peshgi (-)"},
    {u"Balance Due", u"واجب الادا بقایا", u"Wajib-ul-ada baqaya"},
    {u"PAYMENT & ADVANCE HISTORY (%1 Entries)", u"ادائیگی اور پیشگی کی تاریخ (%1 اندراجات)", u"Adayigi aur peshgi ki tareekh (%1 indraajat)"},
    {u"No salary, advance, or bonus entries recorded in %1.", u"%1 میں تنخواہ، پیشگی یا بونس کا کوئی اندراج نہیں۔",
     u"%1 mein tankhwah, peshgi ya bonus ka koi indraaj nahi."},
    {u"Amount (%1)", u"رقم (%1)", u"Raqam (%1)"},
    {u"DAILY ATTENDANCE REGISTER (%1)", u"روزانہ حاضری رجسٹر (%1)", u"Rozana haazri register (%1)"},
    {u"Day", u"دن", u"Din"},
};
} // namespace

std::span<const ScreenText> staffDetailTexts()
{
    return kStaffDetailTexts;
}

} // namespace tv::l10n
