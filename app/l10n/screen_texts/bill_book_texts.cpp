// The bill book register.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> billBookTexts()
{
    return {};
}

} // namespace tv::l10n
