// The payment screen's invoice-mode selector, its tier-1 notice and the submission notices.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> fbrPaymentTexts()
{
    return {};
}

} // namespace tv::l10n
