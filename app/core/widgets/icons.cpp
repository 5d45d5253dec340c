#include "icons.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace tv {

void paintIcon(QPainter& p, IconKind kind, const QRectF& box, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double s = std::min(box.width(), box.height());
    p.translate(box.center() - QPointF(s / 2, s / 2));
    p.scale(s / 24.0, s / 24.0);
    QPen pen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case IconKind::back: {
        p.drawLine(QPointF(19, 12), QPointF(5, 12));
        p.drawPolyline(QPolygonF({QPointF(11, 6), QPointF(5, 12), QPointF(11, 18)}));
        break;
    }
    case IconKind::home: {
        p.drawPolyline(QPolygonF({QPointF(3, 11), QPointF(12, 3.5), QPointF(21, 11)}));
        p.drawPolyline(QPolygonF({QPointF(5.5, 9.5), QPointF(5.5, 20), QPointF(18.5, 20), QPointF(18.5, 9.5)}));
        p.drawRect(QRectF(10, 14, 4, 6));
        break;
    }
    case IconKind::refresh: {
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 300 * 16);
        QPainterPath head;
        head.moveTo(17.5, 2.5);
        head.lineTo(18.2, 7.2);
        head.lineTo(13.5, 7.6);
        p.drawPath(head);
        break;
    }
    case IconKind::shield: {
        QPainterPath path;
        path.moveTo(12, 2.5);
        path.lineTo(20, 5.5);
        path.lineTo(20, 11.5);
        path.cubicTo(20, 16.5, 16.5, 20, 12, 21.5);
        path.cubicTo(7.5, 20, 4, 16.5, 4, 11.5);
        path.lineTo(4, 5.5);
        path.closeSubpath();
        p.drawPath(path);
        p.drawPolyline(QPolygonF({QPointF(8.5, 12), QPointF(11, 14.5), QPointF(15.5, 9.5)}));
        break;
    }
    }
    p.restore();
}

QIcon makeIcon(IconKind kind, const QColor& color, int size)
{
    QPixmap pm(size * 2, size * 2);
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(2.0);
    QPainter p(&pm);
    paintIcon(p, kind, QRectF(0, 0, size, size), color);
    p.end();
    return QIcon(pm);
}

} // namespace tv
