// What more than one tab or dialog of the partnership workspace says.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kPartnershipWorkspaceTexts[] = {
    {u"Please add a partner first.", u"پہلے ایک شراکت دار شامل کریں۔", u"Pehle aik shirakat daar shamil karein."},
};
} // namespace

std::span<const ScreenText> partnershipWorkspaceTexts()
{
    return kPartnershipWorkspaceTexts;
}

} // namespace tv::l10n
