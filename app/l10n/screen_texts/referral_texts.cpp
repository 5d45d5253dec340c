// The referral banner, row and sheets, and the referral store's messages.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Near twins are separate keys here: the copied message stands once with its check mark and once
// without, and "You have already applied a referral code" sits beside "You have already used a
// referral code". Marks, emoji and the double spaces around the bullet in "Code: %1  •  Rs 100
// Bonus per referral" belong to the key, so tidying them changes it. The bonus is written out as
// 100 in six rows, in all three forms, so a new amount means editing eighteen strings.
constexpr ScreenText kReferralTexts[] = {
    {u"Code: %1  •  Rs 100 Bonus per referral", u"کوڈ: %1  •  ہر ریفرل پر 100 روپے بونس", u"Code: %1  •  Har referral par Rs 100 Bonus"},
    {u"Refer a Friend — Earn Rs 100!", u"دوست کو ریفر کریں — 100 روپے کمائیں!", u"Dost ko Refer Karein — Rs 100 Kamayein!"},
    {u"Share your referral code with friends.", u"اپنا ریفرل کوڈ دوستوں کے ساتھ شیئر کریں۔", u"Apna referral code doston ke sath share karein."},
    {u"Earn Rs 100 bonus when they sign up and set up their business.", u"جب وہ سائن اپ کر کے اپنا کاروبار بنائیں تو 100 روپے بونس کمائیں۔",
     u"Jab woh sign up kar ke apna karobar set up karein to Rs 100 bonus kamayein."},
    {u"Your Referral Code", u"آپ کا ریفرل کوڈ", u"Aap ka Referral Code"},
    {u"Share Referral Code", u"ریفرل کوڈ شیئر کریں", u"Referral Code Share Karein"},
    {u"Successful", u"کامیاب", u"Kamyab"},
    {u"Pending", u"زیر التوا", u"Baqi"},
    {u"Total Earned", u"کل کمائی", u"Kul Kamai"},
    {u"Qualified", u"اہل", u"Ahal"},
    {u"Rewarded", u"انعام مل گیا", u"Inaam Mil Gaya"},
    {u"Rejected", u"مسترد", u"Mustarad"},
    {u"You have already applied a referral code", u"آپ پہلے ہی ریفرل کوڈ لگا چکے ہیں", u"Aap pehle hi referral code laga chuke hain"},
    {u"Have a Friend's Code?", u"کیا آپ کے پاس دوست کا کوڈ ہے؟", u"Kya aap ke paas dost ka code hai?"},
    {u"Enter your friend's referral code — you'll both earn Rs 100!", u"اپنے دوست کا ریفرل کوڈ درج کریں — آپ دونوں 100 روپے کمائیں گے!",
     u"Apne dost ka referral code darj karein — aap dono Rs 100 kamayenge!"},
    {u"e.g. TV9X3M", u"مثلاً TV9X3M", u"Maslan TV9X3M"},
    {u"Referral History", u"ریفرل کی تاریخ", u"Referral History"},
    {u"Load More", u"مزید دکھائیں", u"Mazeed Dikhayein"},
    {u"✅ Referral code copied to clipboard!", u"✅ ریفرل کوڈ کاپی ہو گیا!", u"✅ Referral code copy ho gaya!"},
    {u"⚠️ Please enter a code first", u"⚠️ پہلے کوڈ درج کریں", u"⚠️ Pehle code darj karein"},
    {u"Could not apply referral code. Please try again.", u"ریفرل کوڈ نہیں لگ سکا۔ دوبارہ کوشش کریں۔",
     u"Referral code nahi lag saka. Dobara koshish karein."},
    {u"🎉 Congratulations!", u"🎉 مبارک ہو!", u"🎉 Mubarak ho!"},
    {u"Referral code applied successfully!", u"ریفرل کوڈ کامیابی سے لگ گیا!", u"Referral code kamyabi se lag gaya!"},
    {u"Rs 100 bonus will be credited to your referrer once you complete your business setup.",
     u"آپ کا کاروبار مکمل ہوتے ہی آپ کو ریفر کرنے والے کو 100 روپے بونس ملے گا۔",
     u"Aap ka karobar set up mukammal hote hi aap ko refer karne wale ko Rs 100 bonus milega."},
    {u"Got it! 🙏", u"ٹھیک ہے! 🙏", u"Theek hai! 🙏"},
    {u"Please enter a referral code", u"براہ کرم ریفرل کوڈ درج کریں", u"Baraye meherbani referral code darj karein"},
    {u"Invalid referral code format", u"ریفرل کوڈ کی شکل درست نہیں", u"Referral code ki shakal durust nahi"},
    {u"Invalid referral code", u"ریفرل کوڈ درست نہیں", u"Referral code durust nahi"},
    {u"You cannot use your own referral code", u"آپ اپنا ریفرل کوڈ استعمال نہیں کر سکتے", u"Aap apna referral code istemal nahi kar sakte"},
    {u"You have already used a referral code", u"آپ پہلے ہی ریفرل کوڈ استعمال کر چکے ہیں", u"Aap pehle hi referral code istemal kar chuke hain"},
    {u"Failed to apply referral code", u"ریفرل کوڈ نہیں لگ سکا", u"Referral code nahi lag saka"},
    {u"Failed to load referral data", u"ریفرل کی معلومات نہیں مل سکیں", u"Referral ki maloomat nahi mil sakin"},
    {u"Network error. Please try again.", u"نیٹ ورک کی خرابی۔ دوبارہ کوشش کریں۔", u"Network ki kharabi. Dobara koshish karein."},
    {u"Unexpected response format", u"جواب کی شکل غیر متوقع ہے", u"Jawab ki shakal ghair mutawaqqa hai"},
    {u"Not signed in", u"سائن ان نہیں ہیں", u"Sign in nahi hain"},
    {u"Refer & Earn Rs 100", u"ریفر کریں اور 100 روپے کمائیں", u"Refer Karein aur Rs 100 Kamayein"},
    {u"Invite merchants & earn rewards", u"دکانداروں کو بلائیں اور انعام کمائیں", u"Dukandaron ko bulayein aur inaam kamayein"},
    {u"YOUR EXCLUSIVE REFERRAL CODE", u"آپ کا خاص ریفرل کوڈ", u"AAP KA KHAAS REFERRAL CODE"},
    {u"Copy Code", u"کوڈ کاپی کریں", u"Code Copy Karein"},
    {u"Share Link", u"لنک شیئر کریں", u"Link Share Karein"},
    {u"Have a Referral Code?", u"کیا آپ کے پاس ریفرل کوڈ ہے؟", u"Kya aap ke paas referral code hai?"},
    {u"Enter code e.g. TV9X3M", u"کوڈ درج کریں مثلاً TV9X3M", u"Code darj karein maslan TV9X3M"},
    {u"REDEEM", u"استعمال کریں", u"ISTEMAL KAREIN"},
    {u"Referral code copied to clipboard!", u"ریفرل کوڈ کاپی ہو گیا!", u"Referral code copy ho gaya!"},
    {u"Referral code applied successfully! Reward will be credited after business setup.",
     u"ریفرل کوڈ کامیابی سے لگ گیا! کاروبار مکمل ہونے کے بعد انعام ملے گا۔",
     u"Referral code kamyabi se lag gaya! Karobar set up ke baad inaam milega."},
    {u"Invalid code", u"کوڈ درست نہیں", u"Code durust nahi"},
    {u"Sharing is not available on this device.", u"اس ڈیوائس پر شیئر کرنا ممکن نہیں۔", u"Is device par share karna mumkin nahi."},
    {u"Could not share: %1", u"شیئر نہیں ہو سکا: %1", u"Share nahi ho saka: %1"},
};
} // namespace

// Gives a read-only view of the referral rows; calling it builds nothing, so it can be called as
// often as needed. The keys are plain pointers to UTF-16 text ended by a zero, so they must be
// compared by their characters: the same words written in another source file may sit at another
// address. Lengths count 16-bit units, not visible signs: the party emoji before
// "Congratulations!" takes two units, and the check mark before the copied message takes one.
std::span<const ScreenText> referralTexts()
{
    // The table is a compile-time constant, filled before any code of the program runs, so this
    // view is complete even for a caller that works during static initialization. Two rows, "Code:
    // %1" with its bonus note and "Could not share: %1", keep a "%1" in each of their forms. The
    // text has to be looked up with the "%1" still in it, since a filled-in text such as "Could
    // not share: timeout" equals no key here.
    return kReferralTexts;
}

} // namespace tv::l10n
