// What the partnership book says when a profit calculation is refused.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> partnershipBooksTexts()
{
    return {};
}

} // namespace tv::l10n
