// The new-plan, schedule and payment sheets of the installments ledger.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> installmentSheetTexts()
{
    return {};
}

} // namespace tv::l10n
