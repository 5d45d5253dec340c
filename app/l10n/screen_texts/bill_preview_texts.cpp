// The bill preview: its app bar, printer panel and actions.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> billPreviewTexts()
{
    return {};
}

} // namespace tv::l10n
