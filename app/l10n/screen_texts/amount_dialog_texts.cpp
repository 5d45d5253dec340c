// The amount-or-percent dialog of the bill discount, tax and other charges.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kAmountDialogTexts[] = {
    {u"DONE", u"مکمل", u"Mukammal"},
    {u"≈ %1% of %2", u"≈ %2 کا %1%", u"≈ %2 ka %1%"},
    // Why a typed adjustment can't be taken.
    {u"Enter a number", u"نمبر درج کریں", u"Number darj karein"},
    {u"An amount can't be below 0", u"رقم 0 سے کم نہیں ہو سکتی", u"Raqam 0 se kam nahi ho sakti"},
    {u"A percentage can't be below 0", u"فیصد 0 سے کم نہیں ہو سکتا", u"Feesad 0 se kam nahi ho sakta"},
    {u"That amount is too large", u"یہ رقم بہت بڑی ہے", u"Yeh raqam bohat bari hai"},
    {u"A percentage can't be above 100", u"فیصد 100 سے زیادہ نہیں ہو سکتا", u"Feesad 100 se zyada nahi ho sakta"},
};
} // namespace

std::span<const ScreenText> amountDialogTexts()
{
    return kAmountDialogTexts;
}

} // namespace tv::l10n
