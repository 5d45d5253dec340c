// The checkout screen: the basket review, its charges, customer and hold.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> checkoutTexts()
{
    return {};
}

} // namespace tv::l10n
