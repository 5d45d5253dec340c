// The partnership settings (status, currency, period lock) and the loss management tab.
#include "screen_texts.h"

namespace tv::l10n {

// Rows go into `constexpr ScreenText kPartnershipSettingsTexts[] = {...};`, returned here.
std::span<const ScreenText> partnershipSettingsTexts()
{
    return {};
}

} // namespace tv::l10n
