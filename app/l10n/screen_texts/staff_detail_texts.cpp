// A member's page, the status marks and the staff statement report.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> staffDetailTexts()
{
    return {};
}

} // namespace tv::l10n
