// The printed partnership statements' headings, labels and column heads.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> partnershipReportTexts()
{
    return {};
}

} // namespace tv::l10n
