// The profit and loss tab with its calculation and distribution dialogs.
#include "screen_texts.h"

namespace tv::l10n {

// Rows go into `constexpr ScreenText kPartnershipPnlTexts[] = {...};`, returned here.
std::span<const ScreenText> partnershipPnlTexts()
{
    return {};
}

} // namespace tv::l10n
