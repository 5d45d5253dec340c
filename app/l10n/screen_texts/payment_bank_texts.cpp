// The payment screen's bank and wallet tab and the add-bank dialog.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> paymentBankTexts()
{
    return {};
}

} // namespace tv::l10n
