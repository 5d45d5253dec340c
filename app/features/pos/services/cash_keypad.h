#pragma once
// The amount a cashier types on the payment screen's cash keypad (or its keyboard): digits and at
// most one decimal point. Empty text is nothing typed yet; "Clear" gives "0".
#include "core/utils/money.h"

#include <QtCore/QString>

#include <optional>

namespace tv::cash_keypad {

// A digit or "." appended: a second point is ignored, a leading point gives "0.", and a digit
// replaces a lone "0".
QString tapped(const QString& amount, QChar key);
// The last character taken off; what would be left empty is "0". Empty stays empty.
QString backspaced(const QString& amount);
// The amount typed, or none when the text is not one (empty included).
std::optional<Money> valueOf(const QString& amount);
// The bill's total written as a whole amount, rounded half away from zero ("1235" for 1234.60).
QString exactTotalText(Money total);

} // namespace tv::cash_keypad
