// The payment screen's credit and partial tabs and the quick add of customers and suppliers.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> paymentPartyTexts()
{
    return {};
}

} // namespace tv::l10n
