// The salary slip generator, its preview and the slip document.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> salarySlipTexts()
{
    return {};
}

} // namespace tv::l10n
