// The staff book, its tabs and the monthly attendance and payroll report.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> staffBookTexts()
{
    return {};
}

} // namespace tv::l10n
