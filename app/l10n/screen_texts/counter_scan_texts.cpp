// Scans at the counter and the scanned-slip sheet.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> counterScanTexts()
{
    return {};
}

} // namespace tv::l10n
