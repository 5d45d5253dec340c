// The tax-authority settings screen, its wizard, audit tab and compliance banner.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> fbrSettingsTexts()
{
    return {};
}

} // namespace tv::l10n
