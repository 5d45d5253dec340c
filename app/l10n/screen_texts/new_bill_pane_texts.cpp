// The new sale bill's bill pane: number, date, customer, lines, charges, payment and saving; its dialogs.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> newBillPaneTexts()
{
    return {};
}

} // namespace tv::l10n
