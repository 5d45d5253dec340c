// The digital business card sheet.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
// Pairs each text of the card sheet with its Urdu-script and Roman Urdu wording, in that column
// order, and hands the rows out as a read-only view that callers can walk but not change.
constexpr ScreenText kBusinessCardTexts[] = {
    {u"Registered Mobile Number", u"رجسٹرڈ موبائل نمبر", u"Registered mobile number"},
    {u"No phone yet: add your shop's phone in Business Profile", u"ابھی کوئی فون نہیں: اپنی دکان کا فون کاروباری پروفائل میں لکھیں",
     u"Abhi koi phone nahi: apni dukaan ka phone Karobari profile mein likhein"},
    {u"Share your business card", u"اپنا بزنس کارڈ بھیجیں", u"Apna business card share karein"},
    {u"DOWNLOAD", u"ڈاؤن لوڈ", u"DOWNLOAD"},
};
} // namespace

std::span<const ScreenText> businessCardTexts()
{
    return kBusinessCardTexts;
}

} // namespace tv::l10n
