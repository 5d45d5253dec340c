// The accounting reports screen and its printed reports.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kVoucherReportsTexts[] = {
    {u"Day Book", u"روزنامچہ", u"Roznamcha"},
};
} // namespace

std::span<const ScreenText> voucherReportsTexts()
{
    return kVoucherReportsTexts;
}

} // namespace tv::l10n
