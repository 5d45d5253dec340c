/*
 * Multiplies a font's size in its own unit, rounding pixel sizes to whole numbers of at least 1.
 */
#include "scaled_font.h"

#include <QtCore/QtMath>

#include <algorithm>

namespace tv {

QFont scaledFont(QFont font, qreal factor)
{
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * factor)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

} // namespace tv
