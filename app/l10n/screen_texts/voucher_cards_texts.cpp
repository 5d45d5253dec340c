// The voucher header and summary cards and the attached photo.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherCardsTexts[] = {
    {u"Amount Summary", u"رقم کا خلاصہ", u"Raqam Ka Khulasa"},
};
} // namespace

std::span<const ScreenText> voucherCardsTexts()
{
    return kVoucherCardsTexts;
}

} // namespace tv::l10n
