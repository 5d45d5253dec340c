#include "screen_texts.h"

namespace tv::l10n {

// First form: the owner adds the table here (constexpr ScreenText k...[] = {...}).
std::span<const ScreenText> cashierHubTexts()
{
    return {};
}

} // namespace tv::l10n
