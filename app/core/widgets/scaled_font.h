#pragma once
#include <QtGui/QFont>

namespace tv {

// The font larger or smaller by a factor, in the unit it is sized in: a font a style sheet sized
// in pixels has no point size, and scaling that (-1) would ask Qt for a negative size.
QFont scaledFont(QFont font, qreal factor);

} // namespace tv
