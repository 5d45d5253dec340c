// The staff book, its tabs and the monthly attendance and payroll report.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kStaffBookTexts[] = {
    // The frame and its tabs.
    {u"Team & Payroll", u"ٹیم اور تنخواہ", u"Team aur tankhwah"},
    {u"Monthly Attendance", u"ماہانہ حاضری", u"Mahana haazri"},
    {u"History & PDF", u"ریکارڈ اور PDF", u"Record aur PDF"},
    {u"Download Monthly Attendance & Payroll PDF", u"ماہانہ حاضری اور تنخواہ کی PDF ڈاؤن لوڈ کریں",
     u"Mahana haazri aur tankhwah ki PDF download karein"},
    {u"Print Monthly Sheet", u"ماہانہ شیٹ پرنٹ کریں", u"Mahana sheet print karein"},
    {u"Unable to load staff: %1", u"عملہ لوڈ نہیں ہو سکا: %1", u"Amla load nahi ho saka: %1"},
    // The month and search bar.
    {u"Previous month", u"پچھلا مہینہ", u"Pichla mahina"},
    {u"Next month", u"اگلا مہینہ", u"Agla mahina"},
    {u"MONTH", u"مہینہ", u"MAHINA"},
    {u"Search staff by name, role or phone...", u"نام، عہدے یا فون سے عملہ تلاش کریں...", u"Naam, ohday ya phone se amla talash karein..."},
    {u"Present (%1)", u"حاضر (%1)", u"Haazir (%1)"},
    {u"Clear Day", u"دن صاف کریں", u"Din saaf karein"},
    // The team tab's figures and cards.
    {u"Total Staff", u"کل عملہ", u"Kul amla"},
    {u"Absent (%1)", u"غیر حاضر (%1)", u"Ghair haazir (%1)"},
    {u"Unmarked (Blank)", u"بغیر نشان (خالی)", u"Baghair nishan (khali)"},
    {u"Net Earned", u"خالص کمائی", u"Khalis kamai"},
    {u"Marking Date:", u"نشان کی تاریخ:", u"Nishan ki tareekh:"},
    {u"Tap any staff card for full history", u"مکمل ریکارڈ کے لیے کسی بھی کارڈ کو دبائیں", u"Mukammal record ke liye kisi bhi card ko dabayein"},
    {u"No staff members found.\nTap \"Add Staff\" to register your team.",
     u"کوئی عملہ نہیں ملا۔\nاپنی ٹیم درج کرنے کے لیے \"عملہ شامل کریں\" دبائیں۔",
     u"Koi amla nahi mila.\nApni team darj karne ke liye \"Amla shamil karein\" dabayein."},
    {u"Base:", u"بنیادی:", u"Bunyadi:"},
    {u"Month:", u"مہینہ:", u"Mahina:"},
    {u"Blank", u"خالی", u"Khali"},
    {u"Net:", u"خالص:", u"Khalis:"},
    {u"Paid/Adv:", u"ادا/پیشگی:", u"Ada/peshgi:"},
    {u"Due:", u"واجب:", u"Wajib:"},
    {u"Tap again to clear (blank)", u"صاف کرنے کے لیے دوبارہ دبائیں (خالی)", u"Saaf karne ke liye dobara dabayein (khali)"},
    {u"Mark %1", u"%1 لگائیں", u"%1 lagayein"},
    {u"View History", u"ریکارڈ دیکھیں", u"Record dekhein"},
    // The grid tab.
    {u"P = Present", u"P = حاضر", u"P = Haazir"},
    {u"H = Half Day", u"H = آدھا دن", u"H = Aadha din"},
    {u"L = Leave", u"L = چھٹی", u"L = Chutti"},
    {u"A = Absent", u"A = غیر حاضر", u"A = Ghair haazir"},
    {u"- = Unmarked / Blank (Default)", u"- = بغیر نشان / خالی (پہلے سے)", u"- = Baghair nishan / khali (pehle se)"},
    {u"No staff members yet.", u"ابھی تک کوئی عملہ نہیں۔", u"Abhi tak koi amla nahi."},
    {u"STAFF MEMBER", u"عملے کا رکن", u"AMLE KA RUKN"},
    // The history tab.
    {u"Download %1 PDF", u"%1 کی PDF ڈاؤن لوڈ کریں", u"%1 ki PDF download karein"},
    {u"Selected Month", u"منتخب مہینہ", u"Muntakhib mahina"},
    {u"Open profile >", u"پروفائل کھولیں >", u"Profile kholein >"},
    {u"No payment or advance history in %1 yet.", u"%1 میں ابھی تک کوئی ادائیگی یا پیشگی نہیں۔", u"%1 mein abhi tak koi adaigi ya peshgi nahi."},
    {u"any month", u"کسی بھی مہینے", u"kisi bhi mahine"},
    // The monthly attendance and payroll sheet.
    {u"Staff Attendance & Payroll - %1", u"عملے کی حاضری اور تنخواہ - %1", u"Amle ki haazri aur tankhwah - %1"},
    {u"Staff Payroll - %1", u"عملے کی تنخواہ - %1", u"Amle ki tankhwah - %1"},
    {u"Powered by: Talvoro · Staff Attendance & Payroll", u"Powered by: Talvoro · عملے کی حاضری اور تنخواہ",
     u"Powered by: Talvoro · Amle ki haazri aur tankhwah"},
    {u"Base Payroll", u"بنیادی تنخواہیں", u"Bunyadi tankhwahein"},
    {u"Paid / Advance", u"ادا / پیشگی", u"Ada / peshgi"},
    {u"Net Balance Due", u"کل باقی واجب", u"Kul baqi wajib"},
    {u"MONTHLY ATTENDANCE SUMMARY (%1)", u"ماہانہ حاضری کا خلاصہ (%1)", u"MAHANA HAAZRI KA KHULASA (%1)"},
    {u"P = Present · H = HALF DAY · L = Leave · A = Absent · Unmk = Unmarked",
     u"P = حاضر · H = آدھا دن (HALF DAY) · L = چھٹی · A = غیر حاضر · Unmk = بغیر نشان",
     u"P = Haazir · H = HALF DAY (aadha din) · L = Chutti · A = Ghair haazir · Unmk = Baghair nishan"},
    {u"Role", u"عہدہ", u"Ohda"},
    {u"Unmk", u"خالی", u"Khali"},
    {u"DYNAMIC SALARY & PAYROLL STATEMENT (%1)", u"تنخواہ اور ادائیگی کا گوشوارہ (%1)", u"TANKHWAH AUR ADAIGI KA GOSHWARA (%1)"},
    {u"Deduct", u"کٹوتی (غیر حاضری)", u"Katauti (ghair haazri)"},
    {u"Net Pay", u"خالص تنخواہ", u"Khalis tankhwah"},
    {u"Paid/Adv", u"ادا/پیشگی", u"Ada/peshgi"},
};
} // namespace

std::span<const ScreenText> staffBookTexts()
{
    return kStaffBookTexts;
}

} // namespace tv::l10n
