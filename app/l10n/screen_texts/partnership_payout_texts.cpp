// The profit distribution, profit accounts and payouts tabs and the payout dialog.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Two kinds of label stand side by side here. "Method: " and "Share: " end in a space because a
// value is joined on, while "Available Profit Balance:" stops at the colon and leaves the gap to
// the layout. Only the exceeded-balance row has a marker, and in both translations %1 moves to the
// middle of the sentence, so the amount cannot simply be appended.
constexpr ScreenText kPartnershipPayoutTexts[] = {
    {u"No profit distributions recorded yet.", u"ابھی تک منافع کی کوئی تقسیم درج نہیں ہوئی۔", u"Abhi tak munafa ki koi taqseem darj nahi hui."},
    {u"Method: ", u"طریقہ: ", u"Tareeqa: "},
    {u"Share: ", u"حصہ: ", u"Hissa: "},
    {u"Total Profit Credited", u"کل جمع شدہ منافع", u"Kul jama shuda munafa"},
    {u"Payouts Withdrawn", u"نکالی گئی ادائیگیاں", u"Nikali gayi adaigiyan"},
    {u"Net Payable Balance", u"قابلِ ادائیگی خالص بقایا", u"Qabil-e-adaigi khalis baqaya"},
    {u"No payout disbursements recorded.", u"ادائیگی کا کوئی اندراج نہیں۔", u"Adaigi ka koi indraaj nahi."},
    {u"Profit Share Disbursement", u"منافع کے حصے کی ادائیگی", u"Munafa ke hissay ki adaigi"},
    {u"Partner Advance", u"شراکت دار کو پیشگی رقم", u"Shirakat daar ko peshgi raqam"},
    {u"Direct", u"براہِ راست", u"Barah-e-raast"},
    {u"Disburse Payout to Partner", u"شراکت دار کو ادائیگی", u"Shirakat daar ko adaigi"},
    {u"Payout Type", u"ادائیگی کی قسم", u"Adaigi ki qism"},
    {u"Profit Share Payout", u"منافع کا حصہ ادا کریں", u"Munafa ka hissa ada karein"},
    {u"Available Profit Balance:", u"دستیاب منافع بقایا:", u"Dastiyab munafa baqaya:"},
    {u"Available Capital Balance:", u"دستیاب سرمایہ بقایا:", u"Dastiyab sarmaya baqaya:"},
    {u"EasyPaisa", u"ایزی پیسہ", u"EasyPaisa"},
    {u"JazzCash", u"جاز کیش", u"JazzCash"},
    {u"Amount exceeds available balance of %1", u"رقم دستیاب بقایا %1 سے زیادہ ہے", u"Raqam dastiyab baqaya %1 se zyada hai"},
    {u"Reference # / Transaction ID", u"حوالہ نمبر / ٹرانزیکشن آئی ڈی", u"Hawala number / Transaction ID"},
    {u"Disburse", u"ادا کریں", u"Ada karein"},
};
} // namespace

// "Profit Share Disbursement" and "Profit Share Payout" look alike in English but are translated
// differently, the first as a noun and the second as an instruction to pay, so they should not be
// merged.
std::span<const ScreenText> partnershipPayoutTexts()
{
    return kPartnershipPayoutTexts;
}

} // namespace tv::l10n
