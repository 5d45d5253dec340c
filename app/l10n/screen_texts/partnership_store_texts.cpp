// What the partnership book says when an action is refused or not stored.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> partnershipStoreTexts()
{
    return {};
}

} // namespace tv::l10n
