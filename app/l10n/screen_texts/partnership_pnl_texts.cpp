// The profit and loss tab with its calculation and distribution dialogs.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Several rows come in pairs, one for a profit and one for a loss: the total, the breakdown
// heading and the final message. The long row starting "This period calculation" covers the
// remaining case, where there is neither. It names both ways to get there: breaking even, or
// keeping the whole profit, as when a profit of 1000 with a 100% reserve leaves 0 to share. A new
// outcome would need its own text in each of these places.
constexpr ScreenText kPartnershipPnlTexts[] = {
    // The tab and its statement cards.
    {u"New Profit Calculation", u"نیا منافع حساب", u"Naya Munafa Hisaab"},
    {u"No profit calculations performed yet.", u"ابھی تک منافع کا کوئی حساب نہیں کیا گیا۔", u"Abhi tak munafe ka koi hisaab nahi kiya gaya."},
    {u"Calculate Profit (Auto / Manual)", u"منافع کا حساب کریں (خودکار / دستی)", u"Munafe ka hisaab karein (Khudkaar / Dasti)"},
    {u"Method: %1 • Dates: %2 to %3", u"طریقہ: %1 • تاریخیں: %2 سے %3", u"Tareeqa: %1 • Tareekhein: %2 se %3"},
    {u"AUTOMATIC", u"خودکار", u"KHUDKAAR"},
    {u"MANUAL", u"دستی", u"DASTI"},
    {u"DISTRIBUTED", u"تقسیم شدہ", u"TAQSEEM SHUDA"},
    {u"Revenue / Sales", u"آمدنی / فروخت", u"Aamdani / Farokht"},
    {u"Distributable Profit", u"قابلِ تقسیم منافع", u"Qabil-e-taqseem Munafa"},
    {u"Distribute to Partners", u"شراکت داروں میں تقسیم کریں", u"Shirakat daaron mein taqseem karein"},
    // The calculation dialog.
    {u"Profit & Loss Calculation", u"نفع و نقصان کا حساب", u"Nafa o Nuqsan ka Hisaab"},
    {u"Calculation Mode", u"حساب کا طریقہ", u"Hisaab ka Tareeqa"},
    {u"Automatic (Talvoro Live Data)", u"خودکار (Talvoro کا تازہ ڈیٹا)", u"Khudkaar (Talvoro ka taaza data)"},
    {u"Manual Calculation", u"دستی حساب", u"Dasti Hisaab"},
    {u"Revenue / Total Sales (%1)", u"آمدنی / کل فروخت (%1)", u"Aamdani / Kul Farokht (%1)"},
    {u"Cost of Goods Sold (COGS) (%1)", u"فروخت شدہ مال کی لاگت (%1)", u"Farokht shuda maal ki laagat (%1)"},
    {u"Operating Expenses (%1)", u"کاروباری اخراجات (%1)", u"Karobari Akhrajat (%1)"},
    {u"Retained Reserve %", u"محفوظ ذخیرہ %", u"Mehfooz Zakheera %"},
    {u"Save Calculation", u"حساب محفوظ کریں", u"Hisaab mehfooz karein"},
    {u"The retained reserve must be between 0 and 100%.", u"محفوظ ذخیرہ 0 اور 100% کے درمیان ہونا چاہیے۔",
     u"Mehfooz zakheera 0 aur 100% ke darmiyan hona chahiye."},
    {u"The figures could not be read from the books: %1", u"کھاتوں سے اعداد نہیں پڑھے جا سکے: %1", u"Khaaton se adaad nahi parhe ja sake: %1"},
    {u"Profit calculation saved.", u"منافع کا حساب محفوظ ہو گیا۔", u"Munafe ka hisaab mehfooz ho gaya."},
    // The distribution dialog.
    {u"Distribute Profit to Partners", u"منافع شراکت داروں میں تقسیم کریں", u"Munafa shirakat daaron mein taqseem karein"},
    {u"Total Distributable: %1", u"کل قابلِ تقسیم: %1", u"Kul qabil-e-taqseem: %1"},
    {u"Total Loss to Share: %1", u"بانٹنے کے لیے کل نقصان: %1", u"Baantne ke liye kul nuqsan: %1"},
    {u"Distribution Breakdown:", u"تقسیم کی تفصیل:", u"Taqseem ki tafseel:"},
    {u"Loss Sharing Breakdown:", u"نقصان کی تقسیم کی تفصیل:", u"Nuqsan ki taqseem ki tafseel:"},
    {u"This period calculation has no distributable profit and no loss (break-even, or all of the profit is kept as reserve). There is "
     u"nothing to distribute.",
     u"اس مدت کے حساب میں نہ قابلِ تقسیم منافع ہے نہ نقصان (برابر، یا سارا منافع ذخیرے میں رکھا گیا ہے)۔ تقسیم کے لیے کچھ نہیں ہے۔",
     u"Is muddat ke hisaab mein na qabil-e-taqseem munafa hai na nuqsan (barabar, ya saara munafa zakheere mein rakha gaya hai). Taqseem "
     u"ke liye kuch nahi hai."},
    {u"Post Distribution", u"تقسیم درج کریں", u"Taqseem darj karein"},
    {u"The profit has been distributed to the partners.", u"منافع شراکت داروں میں تقسیم ہو گیا۔", u"Munafa shirakat daaron mein taqseem ho gaya."},
    {u"The loss has been shared among the partners.", u"نقصان شراکت داروں میں بانٹ دیا گیا۔", u"Nuqsan shirakat daaron mein baant diya gaya."},
};
} // namespace

// "Method: %1 • Dates: %2 to %3" is one whole template rather than joined pieces, which lets each
// language choose its own word between the dates. The value for %1 should already be in the chosen
// language, since AUTOMATIC and MANUAL are rows of their own: the Latin-letter line then begins
// "Tareeqa: KHUDKAAR".
std::span<const ScreenText> partnershipPnlTexts()
{
    // Handing out the array itself is enough, as it converts to a span over all its rows. An array
    // cannot have zero elements, so if the last row were ever removed the table would have to go
    // too and an empty span be returned, as partnershipBooksTexts() does. In "between 0 and 100%."
    // the digits stand before the sign, so that percent sign is text and not a marker.
    return kPartnershipPnlTexts;
}

} // namespace tv::l10n
