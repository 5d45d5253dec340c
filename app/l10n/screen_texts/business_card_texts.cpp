// The digital business card sheet.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kBusinessCardTexts[] = {
    {u"Registered Mobile Number", u"رجسٹرڈ موبائل نمبر", u"Registered mobile number"},
};
} // namespace

std::span<const ScreenText> businessCardTexts()
{
    return kBusinessCardTexts;
}

} // namespace tv::l10n
