// The billing counter's frame, sale tab and category rail.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> counterTexts()
{
    return {};
}

} // namespace tv::l10n
