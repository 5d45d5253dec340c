// The counter's live basket, parking, held bills and shift register.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> counterCartTexts()
{
    return {};
}

} // namespace tv::l10n
