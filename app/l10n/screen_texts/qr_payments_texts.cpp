// The QR payment card sheet.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kQrPaymentsTexts[] = {
    {u"Download QR", u"QR ڈاؤن لوڈ کریں", u"QR download karein"},
};
} // namespace

std::span<const ScreenText> qrPaymentsTexts()
{
    return kQrPaymentsTexts;
}

} // namespace tv::l10n
