#pragma once
// The amount keypad's sums: two typed numbers and one operator, worked out exactly on
// their decimal digits and rounded once, half away from zero, to the paisa. No double is
// involved, so 0.1 + 0.2 is 0.30 and 7 ÷ 2 is 3.50.
#include "core/utils/money.h"

#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace tv {

class KeypadArithmetic {
public:
    // The most digits a typed number holds before and after its point: the whole digits of the
    // largest amount, and enough decimals for a quantity or a rate.
    static constexpr int kMaxWholeDigits = 13;
    static constexpr int kMaxDecimals = 6;

    // A typed number: an optional "-", then digits with at most one point ("5.", ".5"), within
    // the digit limits above. Blanks, signs in the middle, grouping commas and exponents are not.
    static bool isNumber(QStringView text);

    // left op right: "+", "-", "*", "/", "%" (left × right ÷ 100); any other operator gives the
    // right number. None when either side is not a number, for a division by zero, or when the
    // result lies outside the range of an amount.
    static std::optional<Money> apply(QStringView left, QChar op, QStringView right);

    // A result as the keypad shows it: a whole number without decimals (150, -3), else exactly
    // two decimals (3.50).
    static QString resultText(Money amount);
};

} // namespace tv
