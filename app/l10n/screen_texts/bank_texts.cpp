// The bank and wallet screens: adding an account, its statement, its edit and delete.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kBankTexts[] = {
    {u"Add Bank", u"بینک شامل کریں", u"Bank shamil karein"},
    {u"Add Bank Account", u"بینک اکاؤنٹ شامل کریں", u"Bank account shamil karein"},
    {u"Search bank...", u"بینک تلاش کریں...", u"Bank talash karein..."},
    {u"Add Custom Bank", u"اپنا بینک شامل کریں", u"Apna bank shamil karein"},
    {u"Add ", u"شامل کریں: ", u"Shamil karein: "},
    {u"Upload Bank Logo / Photo", u"بینک کا لوگو / تصویر لگائیں", u"Bank ka logo / tasveer lagayen"},
    {u"Remove Logo", u"لوگو ہٹائیں", u"Logo hatayen"},
    {u"Bank Name", u"بینک کا نام", u"Bank ka naam"},
    {u"Account Title", u"اکاؤنٹ کا عنوان", u"Account ka unwan"},
    {u"Account Number", u"اکاؤنٹ نمبر", u"Account number"},
    {u"Please enter bank name", u"براہ کرم بینک کا نام لکھیں", u"Meherbani kar ke bank ka naam likhein"},
    {u"Please enter account title", u"براہ کرم اکاؤنٹ کا عنوان لکھیں", u"Meherbani kar ke account ka unwan likhein"},
    {u"Please enter account number", u"براہ کرم اکاؤنٹ نمبر لکھیں", u"Meherbani kar ke account number likhein"},
    {u"ADD BANK ACCOUNT", u"بینک اکاؤنٹ شامل کریں", u"BANK ACCOUNT SHAMIL KAREIN"},
    {u" added successfully!", u" کامیابی سے شامل ہو گیا!", u" kamyabi se shamil ho gaya!"},
    {u"Failed: ", u"ناکام: ", u"Nakaam: "},
    {u"Unknown error", u"نامعلوم خرابی", u"Na maloom kharabi"},
    {u"Bank Account Details", u"بینک اکاؤنٹ کی تفصیل", u"Bank account ki tafseel"},
    {u"Edit Bank & Logo", u"بینک اور لوگو میں تبدیلی", u"Bank aur logo mein tabdeeli"},
    {u"Delete Bank", u"بینک حذف کریں", u"Bank delete karein"},
    {u"Delete Bank?", u"بینک حذف کریں؟", u"Bank delete karein?"},
    {u"Are you sure you want to delete ", u"کیا آپ واقعی حذف کرنا چاہتے ہیں: ", u"Kya aap waqai delete karna chahte hain: "},
    {u"? It goes to the recycle bin; its entries stay in the cash book.", u"؟ یہ ری سائیکل بن میں جائے گا؛ اس کی انٹریاں کیش بک میں رہیں گی۔",
     u"? Yeh recycle bin mein jaye ga; is ki entries cash book mein rahengi."},
    {u"Available Balance", u"دستیاب بیلنس", u"Dastiyab balance"},
    {u"Overdrawn", u"حد سے زیادہ نکالا گیا", u"Had se zyada nikala gaya"},
    {u"Account No: ", u"اکاؤنٹ نمبر: ", u"Account No: "},
    {u"Report", u"رپورٹ", u"Report"},
    {u"Refresh", u"تازہ کریں", u"Refresh karein"},
    {u"Search", u"تلاش", u"Talash"},
    {u"Filter & Sort", u"فلٹر اور ترتیب", u"Filter aur tarteeb"},
    {u"Entries", u"انٹریاں", u"Entries"},
    {u"Cash Out", u"رقم باہر", u"Cash bahar"},
    {u"Cash In", u"رقم اندر", u"Cash andar"},
    {u"No transactions yet", u"ابھی کوئی لین دین نہیں", u"Abhi koi len den nahin"},
    {u"Loading...", u"لوڈ ہو رہا ہے...", u"Load ho raha hai..."},
    {u"CASH OUT ", u"رقم باہر ", u"CASH BAHAR "},
    {u"CASH IN ", u"رقم اندر ", u"CASH ANDAR "},
    {u"Edit Entry", u"انٹری میں تبدیلی", u"Entry mein tabdeeli"},
    {u"Delete Entry", u"انٹری حذف کریں", u"Entry delete karein"},
    {u"The entry could not be deleted.", u"انٹری حذف نہیں ہو سکی۔", u"Entry delete nahin ho saki."},
    {u"Date Range", u"تاریخ کی حد", u"Tareekh ki had"},
    {u"From Date", u"شروع کی تاریخ", u"Shuru ki tareekh"},
    {u"To Date", u"آخری تاریخ", u"Aakhri tareekh"},
    {u"Sort By", u"ترتیب", u"Tarteeb"},
    {u"Date: Newest First", u"تاریخ: نئی پہلے", u"Tareekh: nayi pehle"},
    {u"Date: Oldest First", u"تاریخ: پرانی پہلے", u"Tareekh: purani pehle"},
    {u"Amount: Highest to Lowest", u"رقم: زیادہ سے کم", u"Raqam: zyada se kam"},
    {u"Amount: Lowest to Highest", u"رقم: کم سے زیادہ", u"Raqam: kam se zyada"},
    {u"Reset", u"دوبارہ ترتیب", u"Reset"},
    {u"Apply Filters", u"فلٹر لگائیں", u"Filter lagayen"},
    {u"Select date", u"تاریخ منتخب کریں", u"Tareekh muntakhib karein"},
    {u"Save Changes", u"تبدیلیاں محفوظ کریں", u"Tabdeeliyan mehfooz karein"},
    {u"Delete", u"حذف کریں", u"Delete karein"},
    {u"Cancel", u"منسوخ", u"Mansookh"},
    {u"More", u"مزید", u"Mazeed"},
};
} // namespace

std::span<const ScreenText> bankTexts()
{
    return kBankTexts;
}

} // namespace tv::l10n
