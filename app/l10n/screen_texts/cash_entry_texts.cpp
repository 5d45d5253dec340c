// The cash entry page: its messages and the refusals of its save.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Lists what the cash entry page says about amounts, uploads, attachments and saving, each row
// giving the key text, then Urdu script, then Roman Urdu. The accessor at the end passes the rows
// on unchanged. The first row's key is itself Roman Urdu and equals its third column, so a key is
// not certain to be English, and putting it into English would change the key.
constexpr ScreenText kCashEntryTexts[] = {
    {u"Pehle amount enter karein", u"پہلے رقم درج کریں", u"Pehle amount enter karein"},
    {u"Please wait for file to finish uploading", u"فائل اپلوڈ ہونے تک انتظار کریں", u"File upload hone tak intezar karein"},
    {u"Saved on this PC; it will upload when online", u"اس پی سی پر محفوظ ہے؛ آن لائن ہونے پر اپلوڈ ہو جائے گی",
     u"Is PC par mehfooz hai; online hone par upload ho jayegi"},
    {u"A bill file could not be uploaded; its entry stays on this PC and will be tried again",
     u"بل کی فائل اپلوڈ نہیں ہو سکی؛ اس کا اندراج اس پی سی پر محفوظ ہے اور دوبارہ کوشش کی جائے گی",
     u"Bill ki file upload nahi ho saki; iska indraaj is PC par mehfooz hai aur dobara koshish ki jayegi"},
    {u"Error uploading file: ", u"فائل اپلوڈ میں خرابی: ", u"File upload mein kharabi: "},
    {u"Attachment has been removed", u"منسلک فائل ہٹا دی گئی", u"Attachment hata di gayi"},
    {u"Cash In saved!", u"کیش اِن محفوظ ہو گیا!", u"Cash In mehfooz ho gaya!"},
    {u"Cash Out saved!", u"کیش آؤٹ محفوظ ہو گیا!", u"Cash Out mehfooz ho gaya!"},
    {u"Permission denied: This device does not have Add permission.", u"اجازت نہیں: اس ڈیوائس کو اندراج کی اجازت نہیں ہے۔",
     u"Ijazat nahi: is device ko entry karne ki ijazat nahi hai."},
    {u"The cash entry could not be saved on this PC. Please try again.", u"کیش اندراج اس پی سی پر محفوظ نہیں ہو سکا۔ دوبارہ کوشش کریں۔",
     u"Cash entry is PC par mehfooz nahi ho saki. Dobara koshish karein."},
    {u"An item's product is no longer in the list: remove its line and save again.",
     u"ایک آئٹم کی پروڈکٹ اب فہرست میں نہیں ہے: اس کی لائن ہٹا کر دوبارہ محفوظ کریں۔",
     u"Ek item ki product ab list mein nahi hai: uski line hata kar dobara save karein."},
};
} // namespace

// The rows keep two outcomes apart: an entry saved on this PC that uploads later, and an entry
// that could not be saved at all. "Error uploading file: " ends in a space so that a reason can
// follow it.
std::span<const ScreenText> cashEntryTexts()
{
    return kCashEntryTexts;
}

} // namespace tv::l10n
