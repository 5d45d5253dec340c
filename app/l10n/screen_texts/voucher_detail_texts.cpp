// The voucher detail screen's texts.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherDetailTexts[] = {
    {u"Share PDF", u"پی ڈی ایف شیئر کریں", u"PDF Share Karein"},
};
} // namespace

std::span<const ScreenText> voucherDetailTexts()
{
    return kVoucherDetailTexts;
}

} // namespace tv::l10n
