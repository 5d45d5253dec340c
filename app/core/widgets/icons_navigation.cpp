/*
 * Draws navigation marks as strokes from fixed coordinates, one switch case for each kind it
 * knows. The coordinates lie on a grid 24 units wide and high with its centre at (12, 12), so the
 * caller scales and places the painter beforehand. Lines take the painter's current pen and closed
 * shapes its current brush, which means an outline look needs a pen in the icon's colour and no
 * brush.
 */
#include "icons_navigation.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tv {

// Changes to the painter are not all undone here, so a caller that goes on painting should save it
// before and restore it after.
void paintNavigationIcon(QPainter& p, IconKind kind)
{
    switch (kind) {
    case IconKind::cash:
        p.drawRoundedRect(QRectF(2.5, 6.5, 19, 11), 2, 2);
        p.drawEllipse(QPointF(12, 12), 2.6, 2.6);
        // A point is as large as the pen is wide, so these two dots grow and shrink with the
        // stroke.
        p.drawPoint(QPointF(6, 12));
        p.drawPoint(QPointF(18, 12));
        break;
    case IconKind::bank:
        // A polyline does not close itself; the roof repeats its first point to get its lower
        // edge.
        p.drawPolyline(QPolygonF({QPointF(3, 9), QPointF(12, 3.5), QPointF(21, 9), QPointF(3, 9)}));
        for (double x : {6.0, 10.0, 14.0, 18.0})
            p.drawLine(QPointF(x, 11), QPointF(x, 17));
        p.drawLine(QPointF(3, 20), QPointF(21, 20));
        break;
    case IconKind::receipt: {
        QPainterPath path;
        path.moveTo(5, 3);
        path.lineTo(19, 3);
        path.lineTo(19, 21);
        // The torn lower edge: going left, the points alternate between 21 and 19.5.
        path.lineTo(16.5, 19.5);
        path.lineTo(14, 21);
        path.lineTo(12, 19.5);
        path.lineTo(10, 21);
        path.lineTo(7.5, 19.5);
        path.lineTo(5, 21);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(8.5, 8), QPointF(15.5, 8));
        p.drawLine(QPointF(8.5, 12), QPointF(15.5, 12));
        break;
    }
    case IconKind::chart:
        p.drawLine(QPointF(4, 20), QPointF(20, 20));
        p.drawLine(QPointF(7, 20), QPointF(7, 13));
        p.drawLine(QPointF(12, 20), QPointF(12, 6));
        p.drawLine(QPointF(17, 20), QPointF(17, 10));
        break;
    case IconKind::people: {
        p.drawEllipse(QPointF(9, 8), 3.3, 3.3);
        QPainterPath body;
        body.moveTo(2.5, 19.5);
        body.cubicTo(2.5, 15, 5.5, 13.5, 9, 13.5);
        body.cubicTo(12.5, 13.5, 15.5, 15, 15.5, 19.5);
        p.drawPath(body);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. This one
        // runs from -60 to 140 degrees, leaving open the side towards the front head.
        p.drawArc(QRectF(13.5, 4.5, 6.5, 6.5), -60 * 16, 200 * 16);
        p.drawLine(QPointF(17.5, 13.8), QPointF(18.5, 14));
        p.drawPolyline(QPolygonF({QPointF(18.5, 14), QPointF(21.5, 16), QPointF(21.5, 19.5)}));
        break;
    }
    case IconKind::swap:
        p.drawLine(QPointF(4, 8), QPointF(19, 8));
        p.drawPolyline(QPolygonF({QPointF(15, 4), QPointF(19, 8), QPointF(15, 12)}));
        p.drawLine(QPointF(20, 16), QPointF(5, 16));
        p.drawPolyline(QPolygonF({QPointF(9, 12), QPointF(5, 16), QPointF(9, 20)}));
        break;
    case IconKind::handshake:
        p.drawPolyline(QPolygonF({QPointF(2.5, 10), QPointF(6, 7), QPointF(10, 8.5), QPointF(14, 6.5), QPointF(18, 7), QPointF(21.5, 10)}));
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(12, 17.5), QPointF(17.5, 12.5), QPointF(13, 9)}));
        p.drawLine(QPointF(9, 14.5), QPointF(11.5, 12.5));
        p.drawLine(QPointF(11.5, 16), QPointF(14, 14));
        break;
    case IconKind::cloudUpload: {
        QPainterPath cloud;
        // The outline starts at x 7 and ends at x 17.5 on the same height and is not closed, which
        // leaves a gap below for the arrow's shaft.
        cloud.moveTo(7, 18.5);
        cloud.cubicTo(3.5, 18.5, 2.5, 14, 5.5, 12.5);
        cloud.cubicTo(5.5, 8, 11, 5.5, 14, 9);
        cloud.cubicTo(17.5, 7.5, 20.5, 10.5, 19, 13);
        cloud.cubicTo(22, 14, 21, 18.5, 17.5, 18.5);
        p.drawPath(cloud);
        p.drawLine(QPointF(12, 20), QPointF(12, 12.5));
        p.drawPolyline(QPolygonF({QPointF(9.5, 15), QPointF(12, 12.5), QPointF(14.5, 15)}));
        break;
    }
    case IconKind::settings: {
        p.drawEllipse(QPointF(12, 12), 3, 3);
        for (int i = 0; i < 8; ++i) {
            // Saving and restoring in each round makes every angle start from the upright
            // position; otherwise the rotations would add up to 0, 45, 135 and so on.
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            // The teeth start at radius 6.5, exactly on the ring drawn after the loop, and end at
            // 9.
            p.drawLine(QPointF(0, -6.5), QPointF(0, -9));
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        break;
    }
    case IconKind::help: {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath q;
        q.moveTo(9.3, 9.5);
        q.cubicTo(9.3, 6, 14.8, 6, 14.8, 9.5);
        q.cubicTo(14.8, 11.5, 12, 11.5, 12, 14);
        p.drawPath(q);
        // The dot under the hook, which ends at 14; its size is the pen's width.
        p.drawPoint(QPointF(12, 17.3));
        break;
    }
    case IconKind::menu:
        for (double y : {6.5, 12.0, 17.5})
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case IconKind::search:
        p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
        p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
        break;
    case IconKind::bell: {
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.lineTo(19, 17);
        bell.cubicTo(17.5, 15.5, 17.5, 13, 17.5, 10.5);
        bell.cubicTo(17.5, 7, 15, 4.5, 12, 4.5);
        bell.cubicTo(9, 4.5, 6.5, 7, 6.5, 10.5);
        bell.cubicTo(6.5, 13, 6.5, 15.5, 5, 17);
        p.drawPath(bell);
        // Starting at 180 degrees and turning another 180 anticlockwise passes the bottom, so this
        // is the lower half of the ellipse: the clapper under the rim.
        p.drawArc(QRectF(9.8, 17.5, 4.4, 4), 180 * 16, 180 * 16);
        break;
    }
    case IconKind::sun:
        p.drawEllipse(QPointF(12, 12), 4, 4);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            // Rays start at 6.8 while the disc ends at 4, so a gap stays between them.
            p.drawLine(QPointF(0, -6.8), QPointF(0, -9));
            p.restore();
        }
        break;
    case IconKind::moon: {
        QPainterPath moon;
        moon.moveTo(14, 3.5);
        moon.cubicTo(8.5, 4, 4, 8, 4, 13);
        moon.cubicTo(4, 18, 8, 21, 12.5, 21);
        moon.cubicTo(16, 21, 19, 19, 20.5, 16);
        // The last curve bends back inside the outer one to the starting point, which cuts the
        // crescent.
        moon.cubicTo(14.5, 17, 10, 11, 14, 3.5);
        p.drawPath(moon);
        break;
    }
    case IconKind::chevron:
        p.drawPolyline(QPolygonF({QPointF(9, 5.5), QPointF(15.5, 12), QPointF(9, 18.5)}));
        break;
    case IconKind::more:
        // The dots are filled, so the brush takes the pen's colour. It stays set after the call.
        p.setBrush(p.pen().color());
        for (double y : {5.5, 12.0, 18.5})
            p.drawEllipse(QPointF(12, y), 1.3, 1.3);
        break;
    case IconKind::share:
        p.drawEllipse(QPointF(18, 5.5), 2.6, 2.6);
        p.drawEllipse(QPointF(6, 12), 2.6, 2.6);
        p.drawEllipse(QPointF(18, 18.5), 2.6, 2.6);
        p.drawLine(QPointF(8.3, 10.7), QPointF(15.7, 6.8));
        p.drawLine(QPointF(8.3, 13.3), QPointF(15.7, 17.2));
        break;
    case IconKind::star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Even points are the tips at radius 9, odd ones the notches at 4, with 36 degrees
            // between them. Point 0 is at -90 degrees, straight up, at (12, 3.8).
            const double r = i % 2 ? 4 : 9;
            const double a = (-90 + i * 36) * 3.14159265358979 / 180;
            // The centre lies at 12.8 because the star reaches less far down than up: its lower
            // tips are at about 20.1 and its top at 3.8, so the middle of its height comes close
            // to 12.
            star << QPointF(12 + r * std::cos(a), 12.8 + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    // Other kinds draw nothing, and the caller is not told.
    default:
        break;
    }
}

} // namespace tv
