// The staff register, attendance and payment stores' messages.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> staffStoreTexts()
{
    return {};
}

} // namespace tv::l10n
