// The amount-or-percent dialog of the bill discount, tax and other charges.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> amountDialogTexts()
{
    return {};
}

} // namespace tv::l10n
