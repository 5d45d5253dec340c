#pragma once
// Texts that mix Urdu with numbers: a run of digits, dates or amounts set apart so a
// right-to-left paragraph cannot reorder its pieces or carry its minus sign to the other end.
#include <QtCore/QString>
#include <QtCore/Qt>

namespace tv::bidi_text {

inline constexpr QChar kLeftToRightIsolate{0x2066};
inline constexpr QChar kPopDirectionalIsolate{0x2069};

// The run between a left-to-right isolate and its closing mark; an empty run stays empty and
// a run already isolated is not wrapped again.
QString leftToRight(const QString& run);

// The direction of the first letter that has one; a text of digits and marks only reads in the
// fallback direction.
Qt::LayoutDirection readingDirection(const QString& text, Qt::LayoutDirection fallback);

} // namespace tv::bidi_text
