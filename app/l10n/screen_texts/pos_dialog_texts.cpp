// The POS dialogs: line editor, weight calculator, edit bill and return.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> posDialogTexts()
{
    return {};
}

} // namespace tv::l10n
