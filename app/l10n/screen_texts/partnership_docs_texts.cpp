// The partnership reports, agreements and audit log tabs.
#include "screen_texts.h"

namespace tv::l10n {

// Rows go into `constexpr ScreenText kPartnershipDocsTexts[] = {...};`, returned here.
std::span<const ScreenText> partnershipDocsTexts()
{
    return {};
}

} // namespace tv::l10n
