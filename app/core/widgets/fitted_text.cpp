/*
 * Measures the text at ever smaller sizes, one pixel a step, until it fits or least is reached.
 */
#include "fitted_text.h"

#include <QtGui/QFontMetrics>

namespace tv {

int fittingPixelSize(QFont font, const QString& text, int room, int largest, int least)
{
    int pixels = largest;
    font.setPixelSize(pixels);
    while (pixels > least && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPixelSize(--pixels);
    return pixels;
}

} // namespace tv
