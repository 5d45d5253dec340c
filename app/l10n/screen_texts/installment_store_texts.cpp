// What the installment store says when a plan or a payment is not stored, and the recycle bin's badge of a deleted plan.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Supplies the sentences that explain why an installment plan or a payment was turned down or
// could not be saved or restored. Each row gives the same sentence in English, Urdu script and
// Roman Urdu, and installmentStoreTexts() exposes the rows as one read-only list. The limits are
// written out as words in the sentences, so they do not follow a limit that changes in the
// checking code.
constexpr ScreenText kInstallmentStoreTexts[] = {
    {u"Please enter valid Total Price", u"براہ کرم درست کل قیمت درج کریں", u"Barah-e-karam durust kul qeemat darj karein"},
    {u"Number of installments must be at least 1", u"اقساط کی تعداد کم از کم 1 ہونی چاہیے", u"Aqsaat ki tadaad kam az kam 1 honi chahiye"},
    {u"The down payment cannot be below zero.", u"پیشگی ادائیگی صفر سے کم نہیں ہو سکتی۔", u"Peshgi adaigi sifar se kam nahi ho sakti."},
    {u"This installment plan no longer exists.", u"یہ قسطوں کا منصوبہ اب موجود نہیں۔", u"Yeh qiston ka mansooba ab maujood nahi."},
    {u"This payment is more than the %1 still open on this plan.", u"یہ ادائیگی اس منصوبے پر باقی %1 سے زیادہ ہے۔",
     u"Yeh adaigi is mansoobe par baqi %1 se zyada hai."},
    {u"This plan is already fully paid.", u"اس منصوبے کی پوری ادائیگی ہو چکی ہے۔", u"Is mansoobe ki poori adaigi ho chuki hai."},
    {u"This deleted installment plan cannot be read, so it cannot be put back.",
     u"یہ ڈیلیٹ شدہ قسطوں کا منصوبہ پڑھا نہیں جا سکتا، اس لیے واپس نہیں لایا جا سکتا۔",
     u"Yeh delete shuda qiston ka mansooba parha nahi ja sakta, is liye wapas nahi laya ja sakta."},
    {u"The installment plan could not be saved on this PC. Please try again.", u"قسطوں کا منصوبہ اس پی سی پر محفوظ نہیں ہو سکا۔ دوبارہ کوشش کریں۔",
     u"Qiston ka mansooba is PC par mehfooz nahi ho saka. Dobara koshish karein."},
};
} // namespace

// One sentence takes a value: with %1 = 1500 it reads "This payment is more than the 1500 still
// open on this plan."
std::span<const ScreenText> installmentStoreTexts()
{
    // The view covers the whole array, here eight rows, and stays valid for as long as the program
    // runs.
    return kInstallmentStoreTexts;
}

} // namespace tv::l10n
