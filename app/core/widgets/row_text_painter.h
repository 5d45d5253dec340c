#pragma once
// One line of text painted into a box of a list row, cut to the box so nothing spills over its
// edges, in the order its reader expects even inside a mirrored right-to-left row.
#include <QtCore/QRectF>
#include <QtCore/QString>

class QFont;
class QPainter;

namespace tv::row_text {

// A date, amount or phone number: always laid out left to right, so its digits keep their order
// and its first character stays at its start; when the box is too narrow, its end is cut with an
// ellipsis rather than its start pushed out past the box's edge. The alignment names the side
// as drawn (the row places its boxes for the reading direction itself).
void paintLeftToRight(QPainter& painter, const QRectF& box, Qt::Alignment side, const QString& text);

// Words, such as the user's note or a chip's caption: laid out in the direction of their first
// letter (the row's direction for a text without letters) and cut at their end in that reading
// order, so an Urdu note ends in an ellipsis on its left.
void paintWords(QPainter& painter, const QRectF& box, Qt::Alignment side, const QString& text, Qt::LayoutDirection rowDirection);

// The height one line of words takes in the font whichever of the shop's scripts it is in: the
// Urdu letters (the screens' Naskh fallback) stand taller than Latin ones of the same size, so a
// box sized from the Latin face alone cuts an Urdu name at its foot.
int wordsLineHeight(const QFont& font);

} // namespace tv::row_text
