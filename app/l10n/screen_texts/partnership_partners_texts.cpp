// The partners and capital ledger tabs with their dialogs.
#include "screen_texts.h"

namespace tv::l10n {

// Rows go into `constexpr ScreenText kPartnershipPartnersTexts[] = {...};`, returned here.
std::span<const ScreenText> partnershipPartnersTexts()
{
    return {};
}

} // namespace tv::l10n
