// The expression calculator.
#include "screen_texts.h"

namespace tv::l10n {

namespace {
constexpr ScreenText kCalculatorTexts[] = {
    {u"Smart Calculator", u"سمارٹ کیلکولیٹر", u"Smart Calculator"},
    // What "=" shows for an expression that cannot be worked out.
    {u"= Error", u"= غلطی", u"= Ghalati"},
};
} // namespace

std::span<const ScreenText> calculatorTexts()
{
    return kCalculatorTexts;
}

} // namespace tv::l10n
