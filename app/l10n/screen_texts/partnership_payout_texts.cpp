// The profit distribution, profit accounts and payouts tabs and the payout dialog.
#include "screen_texts.h"

namespace tv::l10n {

// Rows go into `constexpr ScreenText kPartnershipPayoutTexts[] = {...};`, returned here.
std::span<const ScreenText> partnershipPayoutTexts()
{
    return {};
}

} // namespace tv::l10n
