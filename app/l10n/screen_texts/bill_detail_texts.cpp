// A stored bill's detail sheet, its receipt actions and the bill book's slip scan.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> billDetailTexts()
{
    return {};
}

} // namespace tv::l10n
