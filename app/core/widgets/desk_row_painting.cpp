/*
 * Paints the shared pieces of a list row straight onto the caller's painter. Both functions take
 * the row's rectangle and reading direction from the style option and mirror themselves for
 * right-to-left. The painter is not saved or restored, so the pen, brush and font set here stay
 * set for the caller.
 */
#include "desk_row_painting.h"

#include "core/widgets/kit_theme.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

namespace tv::desk_row {

void paintGround(QPainter& p, const QStyleOptionViewItem& option, bool selected)
{
    const ThemeColors& c = KitTheme::colors();
    const bool rtl = option.direction == Qt::RightToLeft;
    const QRectF r = option.rect;
    // Selection wins over hover, while the focus outline below can join either.
    if (selected) {
        QColor tint = c.primary;
        tint.setAlphaF(c.dark ? 0.20 : 0.08);
        p.fillRect(r, tint);
        p.fillRect(rtl ? QRectF(r.right() - 4, r.top(), 4, r.height()) : QRectF(r.left(), r.top(), 4, r.height()), c.primary);
    } else if (option.state & QStyle::State_MouseOver) {
        p.fillRect(r, c.fieldFill);
    }
    if (option.state & QStyle::State_HasFocus) {
        p.setPen(QPen(c.primary, 1, Qt::DashLine));
        p.drawRect(r.adjusted(1, 1, -2, -2));
    }
    p.setPen(QPen(c.fieldBorder, 1));
    p.drawLine(QPointF(r.left() + 12, r.bottom()), QPointF(r.right() - 12, r.bottom()));
}

QRectF paintInitial(QPainter& p, const QStyleOptionViewItem& option, double inset, double d, const QFont& font, const QString& initial)
{
    const ThemeColors& c = KitTheme::colors();
    const QRectF r = option.rect;
    // With a row from 0 to 300, inset 12 and d 36, the circle spans 12 to 48, or 252 to 288 in
    // right-to-left.
    const QRectF circle(option.direction == Qt::RightToLeft ? r.right() - inset - d : r.left() + inset, r.center().y() - d / 2, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(c.primary.red(), c.primary.green(), c.primary.blue(), 36));
    p.drawEllipse(circle);
    p.setFont(font);
    p.setPen(c.primary);
    p.drawText(circle, Qt::AlignCenter, initial);
    return circle;
}

} // namespace tv::desk_row
