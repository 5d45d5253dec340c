// The add staff form and the attendance and payment dialogs.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> staffDialogTexts()
{
    return {};
}

} // namespace tv::l10n
