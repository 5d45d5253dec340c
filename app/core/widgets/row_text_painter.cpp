#include "row_text_painter.h"

#include "core/utils/bidi_text.h"
#include "core/widgets/scaled_font.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>

#include <algorithm>

namespace tv::row_text {

namespace {

// The smallest a figure is set to fit its box before its end is cut instead.
constexpr double kSmallestShare = 0.75;

void paintIn(QPainter& painter, const QRectF& box, Qt::Alignment side, const QString& text, Qt::LayoutDirection direction)
{
    // Measured with the painter's own font on its own device, the one the text is drawn in.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString shown = metrics.horizontalAdvance(text) <= box.width() ? text : metrics.elidedText(text, Qt::ElideRight, box.width());
    const int forced = direction == Qt::RightToLeft ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    painter.drawText(box, int(side | Qt::AlignAbsolute) | Qt::TextSingleLine | forced, shown);
}

} // namespace

void paintLeftToRight(QPainter& painter, const QRectF& box, Qt::Alignment side, const QString& text)
{
    // A figure that is a little too wide is set smaller before anything of it is cut.
    const QFont font = painter.font();
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
    if (width > box.width() && box.width() > 0) {
        const double factor = std::max(box.width() / width, kSmallestShare);
        QFont smaller = font;
        // Rounded down, so the smaller figure does fit.
        if (font.pixelSize() > 0)
            smaller.setPixelSize(std::max(1, int(font.pixelSize() * factor)));
        else
            smaller = scaledFont(font, factor);
        painter.setFont(smaller);
        paintIn(painter, box, side, text, Qt::LeftToRight);
        painter.setFont(font);
        return;
    }
    paintIn(painter, box, side, text, Qt::LeftToRight);
}

void paintWords(QPainter& painter, const QRectF& box, Qt::Alignment side, const QString& text, Qt::LayoutDirection rowDirection)
{
    paintIn(painter, box, side, text, bidi_text::readingDirection(text, rowDirection));
}

int wordsLineHeight(const QFont& font)
{
    QFont urdu = font;
    urdu.setFamilies({QStringLiteral("Noto Naskh Arabic")});
    return std::max(QFontMetrics(font).height(), QFontMetrics(urdu).height());
}

} // namespace tv::row_text
