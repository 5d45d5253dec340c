// The partnership workspace's frame: app bar, picker, tab chips, empty view and create dialog.
#include "screen_texts.h"

namespace tv::l10n {

// Rows go into `constexpr ScreenText kPartnershipFrameTexts[] = {...};`, returned here.
std::span<const ScreenText> partnershipFrameTexts()
{
    return {};
}

} // namespace tv::l10n
