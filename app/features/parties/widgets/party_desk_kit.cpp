/*
 * Builds the tinted and filled buttons of the desk views and draws arrow and clip marks with a
 * painter. pill() and mainButton() store a colour and a filled flag on the button as dynamic
 * properties, and restyle() builds the style sheet from those two and the current theme. Both hand
 * the same restyle() to KitTheme::follow(), so a change of theme needs no knowledge of how the
 * button was made.
 */
#include "party_desk_kit.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>

namespace tv::desk_kit {

namespace {
QIcon markIcon(Mark mark, const QColor& colour)
{
    // Drawn at 36 pixels, twice the 18 that mainButton() shows, so the mark has detail to spare on
    // dense screens. The fill comes first because a new pixmap's contents are undefined.
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paintMark(p, mark, QRectF(0, 0, 36, 36), colour);
    return QIcon(pm);
}

// The keys under which the factories leave what restyle() needs; writer and reader must use the
// same names.
const char* kColourProperty = "tvDeskColour";
const char* kFilledProperty = "tvDeskFilled";
} // namespace

QColor toneColour(DeskTone tone)
{
    switch (tone) {
    case DeskTone::get: return kGet;
    case DeskTone::give: return kGive;
    case DeskTone::settled: break;
    }
    // The settled colour comes from the current theme, so a caller that keeps it must ask again
    // when the theme changes; the other two are fixed.
    return KitTheme::colors().bodyMedium;
}

void paintMark(QPainter& p, Mark mark, const QRectF& box, const QColor& colour)
{
    p.save();
    // Sizes follow the box. A 36 by 36 box gives a pen 4 wide, a shaft from 7.2 to 28.8 and arrow
    // wings of 9.
    QPen pen(colour, box.width() / 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const double x = box.center().x();
    const double top = box.top() + box.height() * 0.2;
    const double bottom = box.bottom() - box.height() * 0.2;
    const double wing = box.width() * 0.25;
    switch (mark) {
    case Mark::arrowUp:
        p.drawLine(QPointF(x, bottom), QPointF(x, top));
        p.drawPolyline(QPolygonF{QPointF(x - wing, top + wing), QPointF(x, top), QPointF(x + wing, top + wing)});
        break;
    case Mark::arrowDown:
        p.drawLine(QPointF(x, top), QPointF(x, bottom));
        p.drawPolyline(QPolygonF{QPointF(x - wing, bottom - wing), QPointF(x, bottom), QPointF(x + wing, bottom - wing)});
        break;
    case Mark::paperClip: {
        pen.setWidthF(box.width() / 12);
        p.setPen(pen);
        const double w = box.width() * 0.22;
        // One continuous line: down the right side, clockwise round the bottom, up the left side,
        // round a smaller arc at the top, then down inside to end short of the bottom. Negative
        // sweeps turn clockwise in Qt.
        QPainterPath clip;
        clip.moveTo(x + w, box.top() + box.height() * 0.35);
        clip.lineTo(x + w, bottom - w);
        clip.arcTo(QRectF(x - w, bottom - 2 * w, 2 * w, 2 * w), 0, -180);
        clip.lineTo(x - w, top + w * 0.7);
        clip.arcTo(QRectF(x - w, top, 2 * w * 0.8, 2 * w * 0.8), 180, -180);
        clip.lineTo(x - w + 1.6 * w, bottom - w * 1.4);
        p.drawPath(clip);
        break;
    }
    }
    p.restore();
}

void restyle(QPushButton* button)
{
    // Both properties must be set before this runs: without the flag a button falls into the
    // tinted branch.
    const QColor colour = button->property(kColourProperty).value<QColor>();
    const bool filled = button->property(kFilledProperty).toBool();
    const ThemeColors& c = KitTheme::colors();
    if (filled) {
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 10px;"
                                             " padding: 12px 18px; font-weight: 700; font-size: 14px; }"
                                             "QPushButton:hover { background: %2; }"
                                             "QPushButton:focus { border: 2px solid %3; }")
                                  .arg(colour.name(), colour.darker(112).name(), c.bodyLarge.name()));
    } else {
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 16px;"
                                             " padding: 6px 14px; font-weight: 700; }"
                                             "QPushButton:hover { background: %4; }"
                                             "QPushButton:focus { border: 2px solid %2; }")
                                  .arg(KitTheme::rgba(colour, c.dark ? 0.22 : 0.10), colour.name(), KitTheme::rgba(colour, 0.35),
                                       KitTheme::rgba(colour, c.dark ? 0.32 : 0.18)));
    }
}

QPushButton* pill(const QString& label, const QColor& colour, IconKind icon, QWidget* parent)
{
    auto* b = new QPushButton(label, parent);
    b->setCursor(Qt::PointingHandCursor);
    // The icon's colour is fixed here and does not depend on the theme, so restyle() leaves the
    // icon alone.
    b->setIcon(makeIcon(icon, colour, 18));
    b->setIconSize(QSize(16, 16));
    b->setProperty(kColourProperty, colour);
    b->setProperty(kFilledProperty, false);
    restyle(b);
    KitTheme::follow(b, [b] { restyle(b); });
    return b;
}

QPushButton* mainButton(const QString& label, const QColor& colour, Mark arrow, QWidget* parent)
{
    auto* b = new QPushButton(label, parent);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(markIcon(arrow, Qt::white));
    b->setIconSize(QSize(18, 18));
    b->setProperty(kColourProperty, colour);
    b->setProperty(kFilledProperty, true);
    restyle(b);
    KitTheme::follow(b, [b] { restyle(b); });
    return b;
}

} // namespace tv::desk_kit
