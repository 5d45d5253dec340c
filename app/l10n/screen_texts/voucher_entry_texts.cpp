// The voucher entry form's texts.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherEntryTexts[] = {
    {u"Select Voucher Type", u"واؤچر کی قسم منتخب کریں", u"Voucher Ki Qism Muntakhib Karein"},
};
} // namespace

std::span<const ScreenText> voucherEntryTexts()
{
    return kVoucherEntryTexts;
}

} // namespace tv::l10n
