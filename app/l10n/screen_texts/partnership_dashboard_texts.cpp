// The partnership dashboard and its live profit settlement.
#include "screen_texts.h"

namespace tv::l10n {

// Rows go into `constexpr ScreenText kPartnershipDashboardTexts[] = {...};`, returned here.
std::span<const ScreenText> partnershipDashboardTexts()
{
    return {};
}

} // namespace tv::l10n
