// The salary slip generator, its preview and the slip document.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Signs, brackets and spaces tell keys apart here. "Bonus Added", "+ Bonus Added" and "Bonus Added
// (Rs)" are three keys, and "PERIOD: " with its trailing space is another key than "PERIOD". The
// signed labels read as one sum: pay of 31000, plus a bonus of 2000, less deductions of 1000,
// makes 32000 net earned; less 20000 paid, plus a previous balance of 500, leaves 12500. After an
// overpayment that balance is below 0, so with -500 the same sum leaves 11500. The plus sign on
// the label therefore stays right in both cases.
constexpr ScreenText kSalarySlipTexts[] = {
    // The generator.
    {u"Salary Slip Preview", u"تنخواہ کی پرچی کا جائزہ", u"Tankhwah ki parchi ka jaiza"},
    {u"Payroll Month", u"تنخواہ کا مہینہ", u"Tankhwah ka mahina"},
    {u"%1 payment(s) auto-detected", u"%1 ادائیگیاں خود بخود ملیں", u"%1 adaigiyan khud ba khud milin"},
    {u"Attendance Summary (Auto-calculated)", u"حاضری کا خلاصہ (خودکار حساب)", u"Hazri ka khulasa (khudkar hisab)"},
    {u"Half-Day", u"آدھا دن", u"Aadha din"},
    {u"Salary & Payment Details", u"تنخواہ اور ادائیگی کی تفصیل", u"Tankhwah aur adaigi ki tafseel"},
    {u"Base Monthly Salary (Rs)", u"بنیادی ماہانہ تنخواہ (روپے)", u"Bunyadi mahana tankhwah (Rs)"},
    {u"Base contract salary for this employee", u"اس ملازم کی طے شدہ بنیادی تنخواہ", u"Is mulazim ki tay shuda bunyadi tankhwah"},
    {u"Month's Pay at Weekly Rate (Rs)", u"ہفتہ وار ریٹ پر مہینے کی تنخواہ (روپے)", u"Hafta war rate par mahine ki tankhwah (Rs)"},
    {u"Weekly rate for every day of the month (rate x days / 7)", u"مہینے کے ہر دن کا ہفتہ وار ریٹ (ریٹ x دن / 7)",
     u"Mahine ke har din ka hafta war rate (rate x din / 7)"},
    {u"Month's Pay Earned by Attendance (Rs)", u"حاضری سے کمائی گئی مہینے کی تنخواہ (روپے)", u"Hazri se kamai gayi mahine ki tankhwah (Rs)"},
    {u"Present, leave and half days at the member's rate", u"حاضر، چھٹی اور آدھے دن ملازم کے ریٹ پر",
     u"Hazir, chhutti aur aadhe din mulazim ke rate par"},
    {u"Bonus Added (Rs)", u"شامل بونس (روپے)", u"Shamil bonus (Rs)"},
    {u"Performance or festival bonus", u"کارکردگی یا تہوار کا بونس", u"Karkardagi ya tehwar ka bonus"},
    {u"Deductions (Rs)", u"کٹوتیاں (روپے)", u"Katautiyan (Rs)"},
    {u"Absence cut, penalties, loan repayment", u"غیر حاضری کی کٹوتی، جرمانے، قرض کی واپسی", u"Ghair hazri ki katauti, jurmane, qarz ki wapsi"},
    {u"Payment Made to Date (Rs)", u"اب تک کی ادائیگی (روپے)", u"Ab tak ki adaigi (Rs)"},
    {u"Salary paid & advances given in this month", u"اس مہینے دی گئی تنخواہ اور ایڈوانس", u"Is mahine di gayi tankhwah aur advance"},
    {u"Previous Month Balance (Rs)", u"پچھلے مہینے کا بقایا (روپے)", u"Pichhle mahine ka baqaya (Rs)"},
    {u"Balance carried from last month (below 0 when overpaid)", u"پچھلے مہینے سے آیا بقایا (زیادہ ادائیگی پر 0 سے کم)",
     u"Pichhle mahine se aaya baqaya (zyada adaigi par 0 se kam)"},
    {u"NET PAYABLE CALCULATION", u"قابل ادائیگی رقم کا حساب", u"Qabil-e-adaigi raqam ka hisab"},
    {u"Base Monthly Salary", u"بنیادی ماہانہ تنخواہ", u"Bunyadi mahana tankhwah"},
    {u"Month's Pay", u"مہینے کی تنخواہ", u"Mahine ki tankhwah"},
    {u"+ Bonus Added", u"+ شامل بونس", u"+ Shamil bonus"},
    {u"- Deductions", u"- کٹوتیاں", u"- Katautiyan"},
    {u"= Total Net Earned", u"= کل خالص کمائی", u"= Kul khalis kamai"},
    {u"- Payments Made", u"- کی گئی ادائیگیاں", u"- Ki gayi adaigiyan"},
    {u"+ Previous Balance", u"+ پچھلا بقایا", u"+ Pichhla baqaya"},
    {u"GENERATE & SAVE SLIP", u"پرچی بنائیں اور محفوظ کریں", u"Parchi banayein aur mehfooz karein"},
    {u"SAVED", u"محفوظ شدہ", u"Mehfooz shuda"},
    {u"(%1 hrs)", u"(%1 گھنٹے)", u"(%1 ghante)"},
    {u"Select Payroll Month", u"تنخواہ کا مہینہ چنیں", u"Tankhwah ka mahina chunein"},
    {u"Failed to save the salary slip", u"تنخواہ کی پرچی محفوظ نہیں ہوئی", u"Tankhwah ki parchi mehfooz nahi hui"},
    {u"\u2713 Salary Slip and updated Salary saved permanently", u"\u2713 تنخواہ کی پرچی اور نئی تنخواہ مستقل محفوظ ہو گئیں",
     u"\u2713 Tankhwah ki parchi aur nayi tankhwah mustaqil mehfooz ho gayin"},
    {u"Salary Slip saved, but the salary was not changed", u"تنخواہ کی پرچی محفوظ ہو گئی، لیکن تنخواہ تبدیل نہیں ہوئی",
     u"Tankhwah ki parchi mehfooz ho gayi, lekin tankhwah tabdeel nahi hui"},
    {u"The month could not be loaded. Choose the month again to retry.", u"یہ مہینہ لوڈ نہیں ہو سکا۔ دوبارہ کوشش کے لیے مہینہ پھر سے چنیں۔",
     u"Yeh mahina load nahi ho saka. Dobara koshish ke liye mahina phir se chunein."},
    {u"Type the salary as a plain number, without commas (for example 31000)", u"تنخواہ سادہ عدد میں لکھیں، کوموں کے بغیر (مثلاً 31000)",
     u"Tankhwah saada adad mein likhein, commas ke baghair (misaal 31000)"},
    {u"\u2713 Salary Slip saved permanently", u"\u2713 تنخواہ کی پرچی مستقل محفوظ ہو گئی", u"\u2713 Tankhwah ki parchi mustaqil mehfooz ho gayi"},
    // The preview and the printed slip.
    {u"PERIOD: ", u"مدت: ", u"Muddat: "},
    {u"PERIOD", u"مدت", u"Muddat"},
    {u"ID: ", u"شناخت: ", u"ID: "},
    {u"Type: ", u"قسم: ", u"Qism: "},
    {u"ATTENDANCE SUMMARY", u"حاضری کا خلاصہ", u"Hazri ka khulasa"},
    {u"SALARY DETAILS", u"تنخواہ کی تفصیل", u"Tankhwah ki tafseel"},
    {u"Current Month Salary", u"اس مہینے کی تنخواہ", u"Is mahine ki tankhwah"},
    {u"Bonus Added", u"شامل بونس", u"Shamil bonus"},
    {u"Deductions", u"کٹوتیاں", u"Katautiyan"},
    {u"Previous Month Balance", u"پچھلے مہینے کا بقایا", u"Pichhle mahine ka baqaya"},
    {u"TOTAL BALANCE", u"کل بقایا", u"Kul baqaya"},
    {u"Net Payable", u"قابل ادائیگی", u"Qabil-e-adaigi"},
    {u"AUTHORIZED SIGNATURES", u"مجاز دستخط", u"Mujaz dastakhat"},
    {u"EMPLOYEE SIGNATURE", u"ملازم کے دستخط", u"Mulazim ke dastakhat"},
    {u"AUTHORIZED SIGNATORY", u"مجاز دستخط کنندہ", u"Mujaz dastakhat kuninda"},
    {u"Computer generated - no stamp required", u"کمپیوٹر سے بنی - مہر کی ضرورت نہیں", u"Computer se bani - mohar ki zaroorat nahi"},
    {u"Powered by: Talvoro \u00B7 No stamp required", u"Talvoro کی جانب سے \u00B7 مہر کی ضرورت نہیں", u"Talvoro ki janib se \u00B7 Mohar ki zaroorat nahi"},
    {u"Salary & Payroll Statement", u"تنخواہ اور پے رول کا گوشوارہ", u"Tankhwah aur payroll ka goshwara"},
    {u"SHARE", u"شیئر کریں", u"Share karein"},
    {u"PRINT", u"پرنٹ کریں", u"Print karein"},
    {u"Share Salary Slip", u"تنخواہ کی پرچی شیئر کریں", u"Tankhwah ki parchi share karein"},
    {u"Print Salary Slip", u"تنخواہ کی پرچی پرنٹ کریں", u"Tankhwah ki parchi print karein"},
};
} // namespace

// Supplies the generator's rows and those of the preview and printed slip as one table, so a text
// used by both needs only one row. The weekly-rate hint states its own formula, rate x days / 7: a
// weekly rate of 7000 over a 30-day month gives 7000 x 30 / 7 = 30000. If that way of reckoning
// changes, the hint has to change in all three forms. The messages after saving keep the slip and
// the salary apart: one says both were saved, one that only the slip was saved and the salary not
// changed, and one speaks of the slip alone.
std::span<const ScreenText> salarySlipTexts()
{
    return kSalarySlipTexts;
}

} // namespace tv::l10n
