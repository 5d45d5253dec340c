// The bank and wallet screens: adding an account, its statement, its edit and delete.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Each row gives one text in English, in Urdu script and in Urdu written with Latin letters. The
// table has no numbered markers; some rows are pieces to be joined with a name or a value, so
// their leading and trailing blanks count. The delete question is two pieces around the name, and
// the second starts with the question mark. The Urdu pieces end in a colon where English runs
// straight on, so the name can still come last.
constexpr ScreenText kBankTexts[] = {
    {u"Search bank...", u"بینک تلاش کریں...", u"Bank talash karein..."},
    {u"Add Custom Bank", u"اپنا بینک شامل کریں", u"Apna bank shamil karein"},
    {u"Add ", u"شامل کریں: ", u"Shamil karein: "},
    {u"Upload Bank Logo / Photo", u"بینک کا لوگو / تصویر لگائیں", u"Bank ka logo / tasveer lagayen"},
    {u"Bank Name", u"بینک کا نام", u"Bank ka naam"},
    {u"Account Number", u"اکاؤنٹ نمبر", u"Account number"},
    {u"ADD BANK ACCOUNT", u"بینک اکاؤنٹ شامل کریں", u"BANK ACCOUNT SHAMIL KAREIN"},
    {u" added successfully!", u" کامیابی سے شامل ہو گیا!", u" kamyabi se shamil ho gaya!"},
    {u"Failed: ", u"ناکام: ", u"Nakaam: "},
    {u"Unknown error", u"نامعلوم خرابی", u"Na maloom kharabi"},
    {u"Edit Bank & Logo", u"بینک اور لوگو میں تبدیلی", u"Bank aur logo mein tabdeeli"},
    {u"Delete Bank", u"بینک حذف کریں", u"Bank delete karein"},
    {u"Delete Bank?", u"بینک حذف کریں؟", u"Bank delete karein?"},
    {u"Are you sure you want to delete ", u"کیا آپ واقعی حذف کرنا چاہتے ہیں: ", u"Kya aap waqai delete karna chahte hain: "},
    {u"? It goes to the recycle bin; its entries stay in the cash book.", u"؟ یہ ری سائیکل بن میں جائے گا؛ اس کی انٹریاں کیش بک میں رہیں گی۔",
     u"? Yeh recycle bin mein jaye ga; is ki entries cash book mein rahengi."},
    {u"Available Balance", u"دستیاب بیلنس", u"Dastiyab balance"},
    {u"Account No: ", u"اکاؤنٹ نمبر: ", u"Account No: "},
    {u"Loading...", u"لوڈ ہو رہا ہے...", u"Load ho raha hai..."},
    {u"CASH OUT ", u"رقم باہر ", u"CASH BAHAR "},
    {u"CASH IN ", u"رقم اندر ", u"CASH ANDAR "},
    {u"The entry could not be deleted.", u"انٹری حذف نہیں ہو سکی۔", u"Entry delete nahin ho saki."},
};
} // namespace

// The span points into the table and copies nothing. The table has static storage, so the span
// stays valid for the whole run.
std::span<const ScreenText> bankTexts()
{
    return kBankTexts;
}

} // namespace tv::l10n
