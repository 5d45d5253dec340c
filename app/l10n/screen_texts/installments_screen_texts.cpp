// The installments ledger: its overview, search, tabs, plan cards, delete dialog and snack bars.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> installmentsScreenTexts()
{
    return {};
}

} // namespace tv::l10n
