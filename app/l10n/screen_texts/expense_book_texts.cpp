// The expense book and an expense account's page: the accounts, the period's figures, the
// account's dialogs, its entries and their questions.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kExpenseBookTexts[] = {
    {u"Expense Accounts", u"اخراجات کے کھاتے", u"Akhrajat ke khate"},
    {u"Download PDF", u"پی ڈی ایف ڈاؤن لوڈ کریں", u"PDF download karein"},
    {u"Error", u"خرابی", u"Kharabi"},
    {u"Accounts", u"کھاتے", u"Khate"},
    {u"Filter Date", u"تاریخ چنیں", u"Tareekh chunein"},
    {u"Error loading accounts", u"کھاتے لوڈ نہیں ہو سکے", u"Khate load nahin ho sake"},
    // The stores' refusals, shown as the store gives them.
    {u"The expense account could not be saved on this PC. Please try again.", u"اخراجات کا کھاتہ اس پی سی پر محفوظ نہیں ہو سکا۔ دوبارہ کوشش کریں۔",
     u"Akhrajat ka khata is PC par mehfooz nahin ho saka. Dobara koshish karein."},
    {u"This expense account no longer exists.", u"یہ اخراجات کا کھاتہ اب موجود نہیں۔", u"Yeh akhrajat ka khata ab mojood nahin."},
    {u"Please enter the account name.", u"کھاتے کا نام لکھیں۔", u"Khate ka naam likhein."},
    {u"The expense entry could not be saved on this PC. Please try again.", u"اخراجات کی انٹری اس پی سی پر محفوظ نہیں ہو سکی۔ دوبارہ کوشش کریں۔",
     u"Akhrajat ki entry is PC par mehfooz nahin ho saki. Dobara koshish karein."},
    {u"This expense entry no longer exists.", u"یہ اخراجات کی انٹری اب موجود نہیں۔", u"Yeh akhrajat ki entry ab mojood nahin."},
    {u"Please enter an amount greater than zero.", u"صفر سے زیادہ رقم لکھیں۔", u"Zero se zyada raqam likhein."},
    {u"The expense book could not be read", u"اخراجات کی کتاب پڑھی نہیں جا سکی", u"Akhrajat ki kitaab parhi nahin ja saki"},
    {u"No expense accounts yet!", u"ابھی اخراجات کا کوئی کھاتہ نہیں!", u"Abhi akhrajat ka koi khata nahin!"},
    {u"Tap below to add an account", u"کھاتہ شامل کرنے کے لیے نیچے دبائیں", u"Khata shamil karne ke liye neeche dabayein"},
    {u"Tap to view entries", u"انٹریاں دیکھنے کے لیے دبائیں", u"Entries dekhne ke liye dabayein"},
    {u"ADD ACCOUNT", u"کھاتہ شامل کریں", u"KHATA SHAMIL KAREIN"},
    {u"New Account", u"نیا کھاتہ", u"Naya khata"},
    {u"Account Name", u"کھاتے کا نام", u"Khate ka naam"},
    {u"e.g. Rent, Transport, Electricity", u"مثلاً کرایہ، ٹرانسپورٹ، بجلی", u"Maslan kiraya, transport, bijli"},
    {u"Description (Optional)", u"تفصیل (اختیاری)", u"Tafseel (ikhtiyari)"},
    {u"Edit Account", u"کھاتے میں تبدیلی", u"Khate mein tabdeeli"},
    {u"Delete Account", u"کھاتہ حذف کریں", u"Khata delete karein"},
    {u"No entries found.", u"کوئی انٹری نہیں ملی۔", u"Koi entry nahin mili."},
    {u"Attachment", u"منسلک فائل", u"Munsalik file"},
    {u"Delete Account?", u"کھاتہ حذف کریں؟", u"Khata delete karein?"},
    {u"Are you sure you want to delete this expense account and all its records?",
     u"کیا آپ واقعی یہ اخراجات کا کھاتہ اور اس کا سارا ریکارڈ حذف کرنا چاہتے ہیں؟",
     u"Kya aap waqai yeh akhrajat ka khata aur is ka sara record delete karna chahte hain?"},
    {u"Delete Entry?", u"انٹری حذف کریں؟", u"Entry delete karein?"},
    {u"Are you sure you want to move this expense entry to the Recycle Bin?", u"کیا آپ واقعی یہ اخراجات کی انٹری ری سائیکل بن میں بھیجنا چاہتے ہیں؟",
     u"Kya aap waqai yeh akhrajat ki entry recycle bin mein bhejna chahte hain?"},
    {u"\u2713 Moved expense entry to Recycle Bin", u"\u2713 اخراجات کی انٹری ری سائیکل بن میں چلی گئی", u"\u2713 Akhrajat ki entry recycle bin mein chali gayi"},
    {u"Failed to delete expense entry", u"اخراجات کی انٹری حذف نہیں ہو سکی", u"Akhrajat ki entry delete nahin ho saki"},
    {u"Failed to delete account", u"کھاتہ حذف نہیں ہو سکا", u"Khata delete nahin ho saka"},
};
} // namespace

std::span<const ScreenText> expenseBookTexts()
{
    return kExpenseBookTexts;
}

} // namespace tv::l10n
