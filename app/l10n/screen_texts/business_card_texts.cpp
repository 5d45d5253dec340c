// The digital business card sheet.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kBusinessCardTexts[] = {
    {u"Registered Mobile Number", u"رجسٹرڈ موبائل نمبر", u"Registered mobile number"},
    {u"Share your business card", u"اپنا بزنس کارڈ بھیجیں", u"Apna business card share karein"},
    {u"DOWNLOAD", u"ڈاؤن لوڈ", u"DOWNLOAD"},
};
} // namespace

std::span<const ScreenText> businessCardTexts()
{
    return kBusinessCardTexts;
}

} // namespace tv::l10n
