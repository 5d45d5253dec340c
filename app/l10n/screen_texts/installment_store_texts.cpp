// What the installment store says when a plan or a payment is not stored, and the recycle bin's badge of a deleted plan.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> installmentStoreTexts()
{
    return {};
}

} // namespace tv::l10n
