// The frame's own texts: header, account menu, sidebar, drawer, placeholders.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kShellTexts[] = {
    {u"Language set to ", u"زبان منتخب ہو گئی: ", u"Zubaan set ho gayi: "},
};
} // namespace

std::span<const ScreenText> shellTexts()
{
    return kShellTexts;
}

} // namespace tv::l10n
