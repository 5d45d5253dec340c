#include "features/devices/widgets/device_glyph.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QLabel>

namespace tv {

DeviceGlyph glyphOf(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::desktop: return DeviceGlyph::laptop;
    case DeviceKind::tablet: return DeviceGlyph::tablet;
    case DeviceKind::mobile: break;
    }
    return DeviceGlyph::phone;
}

namespace {

// Drawn on a 24 × 24 grid, like the shared icons.
void paintGlyph(QPainter& p, DeviceGlyph glyph)
{
    switch (glyph) {
    case DeviceGlyph::phone:
        p.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2, 2);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case DeviceGlyph::tablet:
        p.drawRoundedRect(QRectF(3.5, 2.5, 17, 19), 2, 2);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case DeviceGlyph::laptop:
        p.drawRoundedRect(QRectF(4.5, 5.5, 15, 10), 1.5, 1.5);
        p.drawLine(QPointF(2, 18.5), QPointF(22, 18.5));
        break;
    case DeviceGlyph::cloud: {
        QPainterPath cloud;
        cloud.moveTo(7, 18.5);
        cloud.cubicTo(3.5, 18.5, 2.5, 14, 5.8, 12.6);
        cloud.cubicTo(5.8, 8, 11.5, 6.5, 13.6, 10);
        cloud.cubicTo(16, 7.8, 19.8, 9.6, 19.2, 12.8);
        cloud.cubicTo(22.5, 13.5, 22, 18.5, 18, 18.5);
        cloud.closeSubpath();
        p.drawPath(cloud);
        break;
    }
    case DeviceGlyph::key:
        p.drawEllipse(QPointF(7.5, 12), 4, 4);
        p.drawLine(QPointF(11.5, 12), QPointF(21, 12));
        p.drawLine(QPointF(18, 12), QPointF(18, 15.5));
        p.drawLine(QPointF(21, 12), QPointF(21, 15));
        break;
    case DeviceGlyph::dialpad:
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                if (row < 3 || col == 1)
                    p.drawEllipse(QPointF(6 + col * 6, 3.5 + row * 5.6), 1.3, 1.3);
        break;
    case DeviceGlyph::sync:
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({QPointF(15.5, 4), QPointF(18.9, 7.6), QPointF(14.5, 8.6)}));
        p.drawPolyline(QPolygonF({QPointF(8.5, 20), QPointF(5.1, 16.4), QPointF(9.5, 15.4)}));
        break;
    case DeviceGlyph::chevron:
        p.drawPolyline(QPolygonF({QPointF(9.5, 6), QPointF(15.5, 12), QPointF(9.5, 18)}));
        break;
    case DeviceGlyph::chart:
        p.drawLine(QPointF(3.5, 20.5), QPointF(20.5, 20.5));
        p.drawRect(QRectF(5.5, 12.5, 3, 8));
        p.drawRect(QRectF(10.5, 7.5, 3, 13));
        p.drawRect(QRectF(15.5, 3.5, 3, 17));
        break;
    case DeviceGlyph::qr:
        for (const QPointF corner : {QPointF(3.5, 3.5), QPointF(14.5, 3.5), QPointF(3.5, 14.5)}) {
            p.drawRect(QRectF(corner, QSizeF(6, 6)));
            p.fillRect(QRectF(corner + QPointF(2, 2), QSizeF(2, 2)), p.pen().color());
        }
        p.fillRect(QRectF(14.5, 14.5, 2.5, 2.5), p.pen().color());
        p.fillRect(QRectF(18, 18, 2.5, 2.5), p.pen().color());
        p.fillRect(QRectF(18, 14.5, 2.5, 2.5), p.pen().color());
        break;
    }
}

} // namespace

QPixmap deviceGlyphPixmap(DeviceGlyph glyph, const QColor& color, int size)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    paintGlyph(p, glyph);
    return pixmap;
}

QLabel* deviceGlyphLabel(DeviceGlyph glyph, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(deviceGlyphPixmap(glyph, color, size));
    label->setFixedSize(size, size);
    return label;
}

} // namespace tv
