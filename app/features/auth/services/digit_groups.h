#pragma once
// The shared rule of the number formatters: keep the digits, refuse too many, dash the groups.
#include <QtCore/QString>

#include <initializer_list>

namespace tv {

// The digits of newText with a "-" after each of the given digit counts that a further digit
// follows; oldText when newText holds more than maxDigits digits.
QString groupDigits(const QString& oldText, const QString& newText, int maxDigits, std::initializer_list<int> dashesAfter);

} // namespace tv
