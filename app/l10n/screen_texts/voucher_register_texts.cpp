// The voucher register's texts.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherRegisterTexts[] = {
    {u"Voucher Register", u"واؤچر رجسٹر", u"Voucher Register"},
};
} // namespace

std::span<const ScreenText> voucherRegisterTexts()
{
    return kVoucherRegisterTexts;
}

} // namespace tv::l10n
