// What the partnership book says when a capital movement, a distribution or a payout is refused.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> partnershipMoneyTexts()
{
    return {};
}

} // namespace tv::l10n
