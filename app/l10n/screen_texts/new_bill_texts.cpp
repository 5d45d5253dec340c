// The new sale bill: its frame, the catalogue pane and the ways a line gets onto the bill.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> newBillTexts()
{
    return {};
}

} // namespace tv::l10n
