// The POS and receipt settings screen.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> posSettingsTexts()
{
    return {};
}

} // namespace tv::l10n
