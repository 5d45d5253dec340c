// The voucher form's debit and credit rows and item lines.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherLinesTexts[] = {
    {u"Add Row", u"قطار شامل کریں", u"Qataar Shamil Karein"},
};
} // namespace

std::span<const ScreenText> voucherLinesTexts()
{
    return kVoucherLinesTexts;
}

} // namespace tv::l10n
