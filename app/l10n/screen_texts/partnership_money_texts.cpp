// What the partnership book says when a capital movement, a distribution or a payout is refused.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Markers are tied to values by number, not by place, so a translation may reorder them. With %1 =
// 500 and %2 = X, the English reads "At most 500 can be withdrawn from the capital of X." while
// the Latin-letter Urdu begins "X ke sarmaaye se zyada se zyada 500". Renumbering them to run left
// to right would swap amount and partner. In "%1%" the first sign belongs to the marker and the
// second is printed: 95 becomes "95%", so the value must come without a percent sign.
constexpr ScreenText kPartnershipMoneyTexts[] = {
    {u"The amount cannot be below zero.", u"رقم صفر سے کم نہیں ہو سکتی۔", u"Raqam sifar se kam nahi ho sakti."},
    {u"This partner is not in the partnership book on this PC.", u"یہ پارٹنر اس پی سی پر شراکت کے کھاتے میں موجود نہیں۔",
     u"Yeh partner is PC par shiraakat ke khaate mein maujood nahi."},
    {u"At most %1 can be withdrawn from the capital of %2.", u"%2 کے سرمائے سے زیادہ سے زیادہ %1 نکالے جا سکتے ہیں۔",
     u"%2 ke sarmaaye se zyada se zyada %1 nikaale ja sakte hain."},
    {u"At most %1 can be withdrawn from the capital of %2: %3 of it is profit still to be paid, which goes out as a profit payout.",
     u"%2 کے سرمائے سے زیادہ سے زیادہ %1 نکالے جا سکتے ہیں: اس میں سے %3 ابھی ادا ہونے والا منافع ہے، جو منافع کی ادائیگی کے طور پر دیا جاتا ہے۔",
     u"%2 ke sarmaaye se zyada se zyada %1 nikaale ja sakte hain: is mein se %3 abhi ada hone wala munafa hai, jo munafe ki adaigi ke taur par diya jata hai."},
    {u"At most %1 of profit is still payable to %2.", u"%2 کو زیادہ سے زیادہ %1 منافع ابھی قابلِ ادائیگی ہے۔",
     u"%2 ko zyada se zyada %1 munafa abhi qabil-e-adaigi hai."},
    {u"The agreed profit shares of the active partners add up to %1%. They must add up to 100% before the profit is shared.",
     u"فعال پارٹنرز کے طے شدہ منافع کے حصے کل %1% بنتے ہیں۔ منافع بانٹنے سے پہلے ان کا کل 100% ہونا ضروری ہے۔",
     u"Faal partners ke tay shuda munafe ke hisse kul %1% bante hain. Munafa baantne se pehle in ka kul 100% hona zaroori hai."},
    {u"The agreed loss shares of the active partners add up to %1%. They must add up to 100% before the loss is shared.",
     u"فعال پارٹنرز کے طے شدہ نقصان کے حصے کل %1% بنتے ہیں۔ نقصان بانٹنے سے پہلے ان کا کل 100% ہونا ضروری ہے۔",
     u"Faal partners ke tay shuda nuqsaan ke hisse kul %1% bante hain. Nuqsaan baantne se pehle in ka kul 100% hona zaroori hai."},
    {u"This partnership has no active partner to share the profit or loss with.", u"اس شراکت میں کوئی فعال پارٹنر نہیں جس میں منافع یا نقصان بانٹا جائے۔",
     u"Is shiraakat mein koi faal partner nahi jis mein munafa ya nuqsaan baanta jaye."},
    {u"No active partner has capital above zero, so nothing can be shared in proportion to capital.",
     u"کسی فعال پارٹنر کا سرمایہ صفر سے زیادہ نہیں، اس لیے سرمائے کے تناسب سے کچھ نہیں بانٹا جا سکتا۔",
     u"Kisi faal partner ka sarmaaya sifar se zyada nahi, is liye sarmaaye ke tanasub se kuch nahi baanta ja sakta."},
    {u"This profit calculation is not saved yet, so it cannot be distributed.", u"منافع کا یہ حساب ابھی محفوظ نہیں ہوا، اس لیے تقسیم نہیں ہو سکتا۔",
     u"Munafe ka yeh hisaab abhi mehfooz nahi hua, is liye taqseem nahi ho sakta."},
    {u"The profit of \"%1\" has already been distributed. Unlock the period in Settings to post it again.",
     u"\"%1\" کا منافع پہلے ہی تقسیم ہو چکا ہے۔ دوبارہ درج کرنے کے لیے سیٹنگز میں مدت کو ان لاک کریں۔",
     u"\"%1\" ka munafa pehle hi taqseem ho chuka hai. Dobara darj karne ke liye Settings mein muddat ko unlock karein."},
    {u"This period shares days with \"%1\" (%2 to %3), whose profit has already been distributed.",
     u"اس مدت کے کچھ دن \"%1\" (%2 تا %3) میں بھی آتے ہیں، جس کا منافع پہلے ہی تقسیم ہو چکا ہے۔",
     u"Is muddat ke kuch din \"%1\" (%2 ta %3) mein bhi aate hain, jis ka munafa pehle hi taqseem ho chuka hai."},
    {u"These shares add up to %1, but the calculation shares out %2. Work out the shares again.",
     u"یہ حصے کل %1 بنتے ہیں، لیکن حساب میں %2 بانٹنا ہے۔ حصے دوبارہ نکالیں۔", u"Yeh hisse kul %1 bante hain, lekin hisaab mein %2 baantna hai. Hisse dobara nikaalein."},
    {u"These shares are not those of this calculation's partners. Work out the shares again.",
     u"یہ حصے اس حساب کے پارٹنرز کے نہیں ہیں۔ حصے دوبارہ نکالیں۔", u"Yeh hisse is hisaab ke partners ke nahi hain. Hisse dobara nikaalein."},
};
} // namespace

// Several refusals differ by a detail that the caller has to choose on. The withdrawal limit has a
// short form and a longer one whose %3 names the part of the capital that is unpaid profit. The
// 100% rule has one row for profit shares and another for loss shares. An overlapping period needs
// three values, the other calculation's name and its first and last day, whereas a period already
// distributed needs only the name.
std::span<const ScreenText> partnershipMoneyTexts()
{
    // The escaped quotes around %1 are part of the text, so a calculation's name should be passed
    // in without quotes of its own. The text about a distributed period sends the user to Settings
    // to unlock it, and must follow if that control moves.
    return kPartnershipMoneyTexts;
}

} // namespace tv::l10n
