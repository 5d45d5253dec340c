// The printed partnership statements' headings, labels and column heads.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// "Prepared By", "Date: ", "Method", "Code", "Type", "Joining Date", "Powered by: Talvoro" and
// "Page %1 of %2" come from the tables before this one.
constexpr ScreenText kPartnershipReportTexts[] = {
    {u"PROFIT & LOSS DISTRIBUTION STATEMENT", u"نفع و نقصان کی تقسیم کا گوشوارہ", u"NAFA O NUQSAN KI TAQSEEM KA GOSHWARA"},
    {u"PARTNERSHIP CAPITAL & FINANCIAL STATEMENT", u"شراکت کے سرمائے اور مالیات کا گوشوارہ", u"SHIRAKAT KE SARMAYE AUR MALIYAT KA GOSHWARA"},
    {u"REF: ", u"حوالہ: ", u"Hawala: "},
    {u"Managing Partner", u"منیجنگ پارٹنر", u"Managing Partner"},
    {u"Auditor / Accountant", u"آڈیٹر / اکاؤنٹنٹ", u"Auditor / Accountant"},
    {u"Gross Revenue / Sales", u"کل آمدنی / فروخت", u"Kul aamdani / farokht"},
    {u"Cost of Goods Sold (COGS)", u"فروخت شدہ مال کی لاگت", u"Farokht shuda maal ki laagat"},
    {u"Gross Profit", u"مجموعی منافع", u"Majmooi munafa"},
    {u"Operating & Other Expenses", u"کاروباری اور دیگر اخراجات", u"Karobari aur deegar ikhrajaat"},
    {u"Taxes & Levies", u"ٹیکس اور محصولات", u"Tax aur mehsoolaat"},
    {u"Net Business Profit / (Loss)", u"کاروبار کا خالص نفع / (نقصان)", u"Karobar ka khalis nafa / (nuqsan)"},
    {u"Retained Reserve (%1%)", u"محفوظ ذخیرہ (%1%)", u"Mehfooz zakheera (%1%)"},
    {u"Total Distributable Profit", u"کل قابلِ تقسیم منافع", u"Kul qabil-e-taqseem munafa"},
    {u"Amount in words: ", u"رقم الفاظ میں: ", u"Raqam alfaaz mein: "},
    {u"Partner Profit Allocations & Payout Schedule", u"شراکت داروں کے منافع کی تقسیم اور ادائیگی کا شیڈول",
     u"Shirakat daaron ke munafe ki taqseem aur adaigi ka schedule"},
    {u"Partner Name", u"شراکت دار کا نام", u"Shirakat daar ka naam"},
    {u"Capital (%1)", u"سرمایہ (%1)", u"Sarmaya (%1)"},
    {u"Share %", u"حصہ %", u"Hissa %"},
    {u"Allocated (%1)", u"مختص (%1)", u"Mukhtas (%1)"},
    {u"Retained (%1)", u"محفوظ (%1)", u"Mehfooz (%1)"},
    {u"Net Payable (%1)", u"خالص قابلِ ادائیگی (%1)", u"Khalis qabil-e-adaigi (%1)"},
    {u"PROPORTIONAL", u"تناسب سے", u"TANASUB SE"},
    {u"AGREEMENT", u"معاہدے کے مطابق", u"MUAHIDE KE MUTABIQ"},
    {u"EQUAL", u"برابر", u"BARABAR"},
    {u"Total Partners", u"کل شراکت دار", u"Kul shirakat daar"},
    {u"Initial Capital", u"ابتدائی سرمایہ", u"Ibtidai sarmaya"},
    {u"Current Total Capital", u"موجودہ کل سرمایہ", u"Maujooda kul sarmaya"},
    {u"Total Payouts", u"کل ادائیگیاں", u"Kul adaigiyan"},
    {u"Profit Sharing", u"منافع کی تقسیم", u"Munafe ki taqseem"},
    {u"Partner Capital Balances & Equity Breakdown", u"شراکت داروں کا سرمایہ اور ملکیت کا حصہ", u"Shirakat daaron ka sarmaya aur malkiyat ka hissa"},
    {u"Initial Inv (%1)", u"ابتدائی سرمایہ (%1)", u"Ibtidai sarmaya (%1)"},
    {u"Current Capital (%1)", u"موجودہ سرمایہ (%1)", u"Maujooda sarmaya (%1)"},
    {u"Equity %", u"ملکیت %", u"Malkiyat %"},
    {u"Agreed Profit %", u"طے شدہ منافع %", u"Tay shuda munafa %"},
    {u"Recent Capital Ledger Transactions", u"سرمائے کے کھاتے کے حالیہ اندراجات", u"Sarmaye ke khaate ke haaliya indraajaat"},
    {u"Partner", u"شراکت دار", u"Shirakat daar"},
    {u"Reference", u"حوالہ", u"Hawala"},
    {u"Balance After", u"بعد کا بقایا", u"Baad ka baqaya"},
    {u"Initial Investment", u"ابتدائی سرمایہ کاری", u"Ibtidai sarmaya kari"},
    {u"Additional Capital", u"اضافی سرمایہ", u"Izafi sarmaya"},
    {u"Capital Withdrawal", u"سرمائے کی واپسی", u"Sarmaye ki wapsi"},
    {u"Profit Allocation", u"منافع کی تخصیص", u"Munafe ki takhsees"},
    {u"Loss Absorption", u"نقصان کی برداشت", u"Nuqsan ki bardasht"},
    {u"The statement could not be written as a PDF.", u"گوشوارہ پی ڈی ایف میں نہیں لکھا جا سکا۔", u"Goshwara PDF mein nahi likha ja saka."},
    // The demo partnership's question and its outcome.
    {u"Load Demo Partnership?", u"ڈیمو شراکت لوڈ کریں؟", u"Demo shirakat load karein?"},
    {u"A demo partnership with three partners, their capital, a distributed profit and two payouts will be saved into a separate demo "
     u"business. Your live books are not changed.",
     u"تین شراکت داروں، ان کے سرمائے، تقسیم شدہ منافع اور دو ادائیگیوں والی ڈیمو شراکت ایک الگ ڈیمو کاروبار میں محفوظ ہو گی۔ آپ کے اصل کھاتے نہیں بدلیں گے۔",
     u"Teen shirakat daaron, un ke sarmaye, taqseem shuda munafe aur do adaigiyon wali demo shirakat aik alag demo karobar mein mehfooz hogi. "
     u"Aap ke asal khaate nahi badlein ge."},
    {u"Load Demo Partnership", u"ڈیمو شراکت لوڈ کریں", u"Demo Shirakat Load Karein"},
    {u"Error loading demo partnership: ", u"ڈیمو شراکت لوڈ کرنے میں خرابی: ", u"Demo shirakat load karne mein kharabi: "},
    {u"Successfully populated demo partnership with 3 partners, capital ledger, P&L calculation, and payouts!",
     u"ڈیمو شراکت 3 شراکت داروں، سرمائے کے کھاتے، نفع و نقصان کے حساب اور ادائیگیوں کے ساتھ کامیابی سے بن گئی!",
     u"Demo shirakat 3 shirakat daaron, sarmaye ke khaate, nafa o nuqsan ke hisaab aur adaigiyon ke saath kamyabi se ban gayi!"},
    {u"The demo business could not be made: no demo partnership was saved.", u"ڈیمو کاروبار نہیں بن سکا: کوئی ڈیمو شراکت محفوظ نہیں ہوئی۔",
     u"Demo karobar nahi ban saka: koi demo shirakat mehfooz nahi hui."},
};
} // namespace

// The headings and column heads above are handed out as templates. "Retained Reserve (%1%)" takes
// a bare number, so 10 prints as "(10%)", whereas "Capital (%1)" prints just what it is given
// between the brackets. "REF: " and "Amount in words: " end in a space because the value follows
// on the same line. The brackets in "Net Business Profit / (Loss)" are plain text and stay in all
// three languages. PROPORTIONAL, AGREEMENT and EQUAL have rows of their own, so a sharing method
// can be printed in the reader's language.
std::span<const ScreenText> partnershipReportTexts()
{
    // The rows at the end of the table make promises that the demo loading has to keep. The
    // question says that the data goes into a separate demo business and leaves the live books
    // unchanged, and the last row says that nothing was saved when that business could not be
    // made. The question also spells out three partners and two payouts, and the success text
    // repeats the 3 as a digit. None of these counts is a marker, so a change to the demo data
    // means editing them in each language, along with the offer in the frame table.
    return kPartnershipReportTexts;
}

} // namespace tv::l10n
