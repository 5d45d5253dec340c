/*
 * Holds the drawing helpers shared by the onboarding pictures: fonts, single lines of text,
 * rounded boxes, pills, the logo and the animated motifs. The motif painters take their shapes
 * from barcodeBars, sparkBars and packetDots and draw them from the origin, so a caller translates
 * the painter first. Most helpers restore the painter when done, but drawLine, and drawShrunk
 * through it, leave their font and pen set. Code that draws shapes after text must therefore
 * choose its pen again.
 */
#include "showcase_paint.h"

#include "core/utils/talvoro_logo.h"
#include "features/onboarding/models/onboarding_slide.h"
#include "features/onboarding/models/showcase_figures.h"

#include <QtCore/QLocale>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace tv::showcase {

QColor withAlpha(QColor c, double alpha)
{
    // Replaces the alpha the colour had rather than scaling it; the colour is a copy, so shared
    // constants stay as they are.
    c.setAlphaF(float(alpha));
    return c;
}

QFont cardFont(double pixelSize, int weight, double spacing)
{
    QFont f(kOnboardingFontFamily);
    // Sizes are rounded to whole pixels, halves upwards: 12.5 becomes 13 and 13.2 stays 13. The
    // floor of 1 is there because Qt accepts only positive pixel sizes.
    f.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    f.setWeight(QFont::Weight(weight));
    if (spacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return f;
}

double textWidth(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

double drawLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour, Qt::Alignment align)
{
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, box.width());
    p.setFont(font);
    p.setPen(colour);
    // AlignAbsolute keeps left and right as given; otherwise Qt would swap them under a
    // right-to-left layout, although the callers have already worked out their boxes.
    p.drawText(box, int(align | Qt::AlignAbsolute) | Qt::TextSingleLine, shown);
    // The width of the elided text, which can be less than that of the text passed in.
    return metrics.horizontalAdvance(shown);
}

void drawShrunk(QPainter& p, const QRectF& box, const QString& text, QFont font, const QColor& colour, Qt::Alignment align)
{
    // Goes down a pixel at a time and stops at 6; text still too wide then is elided by drawLine.
    // The font must have a pixel size, as those from cardFont do, because one set in points
    // reports -1 and would not shrink.
    while (font.pixelSize() > 6 && textWidth(text, font) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    drawLine(p, box, text, font, colour, align);
}

void fillRounded(QPainter& p, const QRectF& box, double radius, const QColor& fill, const QColor& outline, double outlineWidth)
{
    p.save();
    // An invalid colour stands for no outline.
    p.setPen(outline.isValid() ? QPen(outline, outlineWidth) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);
    p.restore();
}

QRectF pill(QPainter& p, QPointF anchor, bool anchorRight, const QString& text, const QFont& font, const QColor& textColour,
            const QColor& fill, const QColor& dot)
{
    const double dotRoom = dot.isValid() ? 12 : 0;
    // The 20 is a padding of 10 on each side. A dot adds 12: it covers 10 to 17 from the left edge
    // and the text begins at 22.
    const double w = textWidth(text, font) + 20 + dotRoom;
    const double h = QFontMetricsF(font).height() + 8;
    const QRectF box(anchorRight ? anchor.x() - w : anchor.x(), anchor.y(), w, h);
    fillRounded(p, box, h / 2, fill);
    if (dot.isValid()) {
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(QPointF(box.left() + 13.5, box.center().y()), 3.5, 3.5);
        p.restore();
    }
    drawLine(p, box.adjusted(10 + dotRoom, 0, -10, 0), text, font, textColour, Qt::AlignCenter);
    // Callers use the box to fit other text beside a pill whose width they cannot know beforehand.
    return box;
}

void drawLogo(QPainter& p, const QRectF& box, double radius)
{
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(box, radius, radius);
    // Intersecting keeps a clip that is already active; replacing it could let the logo paint
    // outside it.
    p.setClipPath(clip, Qt::IntersectClip);
    p.drawImage(box, talvoroLogo());
    p.restore();
}

void paintBarcodeBars(QPainter& p, QSizeF size)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::white, 0.88));
    for (const QRectF& bar : barcodeBars(size))
        p.drawRect(bar);
    p.restore();
}

void paintSparkBars(QPainter& p, QSizeF size, double progress)
{
    p.save();
    p.setPen(Qt::NoPen);
    const QFont regular = cardFont(9.5);
    const QFont bold = cardFont(9.5, QFont::Bold);
    // The bars run Monday to Sunday; each day is named in the reader's language.
    int weekday = Qt::Monday;
    for (const SparkBar& b : sparkBars(size, progress)) {
        const QString day = QLocale().dayName(weekday++, QLocale::ShortFormat);
        if (b.bar.height() > 0) {
            // Set on each pass because the label drawn for the previous day left a coloured pen,
            // which would outline this bar.
            p.setPen(Qt::NoPen);
            p.setBrush(b.today ? colour::amber : withAlpha(colour::amber, 0.42));
            // The radius is at most half the shorter side, so a bar 20 wide and 4 high gets 2
            // instead of 6.
            const double r = std::min(6.0, std::min(b.bar.width(), b.bar.height()) / 2);
            p.drawRoundedRect(b.bar, r, r);
        }
        const QRectF label(b.labelTop.x() - 20, b.labelTop.y(), 40, 13);
        drawLine(p, label, day, b.today ? bold : regular, b.today ? colour::paleAmber : withAlpha(Qt::white, 0.54),
                 Qt::AlignHCenter | Qt::AlignTop);
    }
    p.restore();
}

void paintPacketBridge(QPainter& p, QSizeF size, double phase)
{
    p.save();
    const double mid = size.height() / 2;
    p.setPen(QPen(withAlpha(Qt::white, 0.24), 2));
    p.drawLine(QPointF(2, mid), QPointF(size.width() - 2, mid));
    p.setPen(Qt::NoPen);
    p.setBrush(colour::sky);
    for (const QPointF& dot : packetDots(size, phase))
        p.drawEllipse(dot, 3.4, 3.4);
    p.restore();
}

void paintShieldArcs(QPainter& p, QSizeF size, double angle)
{
    // Angles grow clockwise on the screen; Qt counts them the other way, in sixteenths of a degree.
    const auto sixteenths = [](double radians) { return int(std::lround(-radians * 180 / M_PI * 16)); };
    const QPointF c(size.width() / 2, size.height() / 2);
    const double r = size.width() / 2 - 6;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(Qt::white, 0.12), 2.5));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(colour::violet, 3.5, Qt::SolidLine, Qt::RoundCap));
    // The arc spans 0.72 of a half turn, 129.6 degrees, which becomes -2074 sixteenths; the minus
    // sign makes Qt draw it clockwise.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), sixteenths(angle), sixteenths(0.72 * M_PI));
    const double inner = r - 7;
    p.setPen(QPen(colour::green, 3, Qt::SolidLine, Qt::RoundCap));
    // The negative factor turns the inner arc against the outer one, at 85 percent of its speed.
    p.drawArc(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), sixteenths(-0.85 * angle), sixteenths(0.55 * M_PI));
    p.restore();
}

} // namespace tv::showcase
