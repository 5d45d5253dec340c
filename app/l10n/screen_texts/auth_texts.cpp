// Sign-in, sign-up, codes, PINs, the lock screen, businesses and devices.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kAuthTexts[] = {
    {u"PLACEHOLDER_AUTH", u"PLACEHOLDER_AUTH_UR", u"PLACEHOLDER_AUTH_RO"},
};
} // namespace

std::span<const ScreenText> authTexts()
{
    return kAuthTexts;
}

} // namespace tv::l10n
