// The reminders list, its cards, its create sheet and what it says when a reminder cannot be sent.
#include "screen_texts.h"

namespace tv::l10n {

std::span<const ScreenText> reminderTexts()
{
    return {};
}

} // namespace tv::l10n
