/*
 * Paints a tinted rounded square with an optional icon inside it. Colours are read at each paint,
 * so a change of theme needs only a repaint.
 */
#include "icon_badge.h"

#include "kit_theme.h"

#include <QtGui/QPainter>

namespace tv {

IconBadge::IconBadge(std::optional<IconKind> icon, int side, int inset, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_inset(inset)
{
    setFixedSize(side, side);
    KitTheme::follow(this, [this] { update(); });
}

void IconBadge::setIcon(std::optional<IconKind> icon)
{
    m_icon = icon;
    update();
}

void IconBadge::paintEvent(QPaintEvent*)
{
    // Without an icon the square is not drawn either, though the widget keeps its fixed size.
    if (!m_icon)
        return;
    const ThemeColors& c = KitTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor halo = c.primary;
    halo.setAlphaF(0.14f);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    // A side of 40 with an inset of 8 leaves the icon a 24-pixel box.
    paintIcon(p, *m_icon, QRectF(rect()).adjusted(m_inset, m_inset, -m_inset, -m_inset), c.primary);
}

} // namespace tv

#include "moc_icon_badge.cpp"
