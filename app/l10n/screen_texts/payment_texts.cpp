// The payment screen: its frame, the proceed button and the cash tab with its keypad.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> paymentTexts()
{
    return {};
}

} // namespace tv::l10n
