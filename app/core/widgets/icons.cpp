#include "icons.h"
#include "icons_navigation.h"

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
    case IconKind::rocket: {
        QPainterPath body;
        body.moveTo(12, 2.5);
        body.cubicTo(15.8, 5, 16.5, 9.5, 15.5, 15.5);
        body.lineTo(8.5, 15.5);
        body.cubicTo(7.5, 9.5, 8.2, 5, 12, 2.5);
        body.closeSubpath();
        p.drawPath(body);
        p.drawEllipse(QPointF(12, 9), 1.6, 1.6);
        p.drawPolyline(QPolygonF({QPointF(8.6, 11.5), QPointF(5.5, 14.5), QPointF(5.5, 17.5), QPointF(8.8, 15.5)}));
        p.drawPolyline(QPolygonF({QPointF(15.4, 11.5), QPointF(18.5, 14.5), QPointF(18.5, 17.5), QPointF(15.2, 15.5)}));
        p.drawLine(QPointF(10.5, 18.5), QPointF(10, 21));
        p.drawLine(QPointF(13.5, 18.5), QPointF(14, 21));
        break;
    }
    case IconKind::mic: {
        p.drawRoundedRect(QRectF(9, 2.5, 6, 11.5), 3, 3);
        p.drawArc(QRectF(5.5, 5.5, 13, 12), 180 * 16, 180 * 16);
        p.drawLine(QPointF(12, 17.5), QPointF(12, 21));
        p.drawLine(QPointF(8.5, 21), QPointF(15.5, 21));
        break;
    }
    case IconKind::smartphone: {
        p.drawRoundedRect(QRectF(6.5, 2.5, 11, 19), 2.5, 2.5);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    }
    case IconKind::pointOfSale: {
        // A till: screen on a stand over the cash drawer.
        p.drawRect(QRectF(6, 3, 12, 6));
        p.drawLine(QPointF(12, 9), QPointF(12, 12));
        p.drawRoundedRect(QRectF(3.5, 12, 17, 8.5), 1.5, 1.5);
        p.drawLine(QPointF(7, 15.5), QPointF(9, 15.5));
        p.drawLine(QPointF(11, 15.5), QPointF(13, 15.5));
        p.drawLine(QPointF(15, 15.5), QPointF(17, 15.5));
        break;
    }
    case IconKind::person: {
        p.drawEllipse(QPointF(12, 8), 4, 4);
        QPainterPath body;
        body.moveTo(4.5, 20.5);
        body.cubicTo(4.5, 15.5, 8, 13.5, 12, 13.5);
        body.cubicTo(16, 13.5, 19.5, 15.5, 19.5, 20.5);
        p.drawPath(body);
        break;
    }
    case IconKind::store: {
        // Awning over a shop front with its door.
        QPainterPath awning;
        awning.moveTo(4, 4);
        awning.lineTo(20, 4);
        awning.lineTo(21.5, 9);
        awning.cubicTo(21.5, 11, 18, 11, 17.75, 9);
        awning.cubicTo(17.5, 11, 12.25, 11, 12, 9);
        awning.cubicTo(11.75, 11, 6.5, 11, 6.25, 9);
        awning.cubicTo(6, 11, 2.5, 11, 2.5, 9);
        awning.closeSubpath();
        p.drawPath(awning);
        p.drawPolyline(QPolygonF({QPointF(4.5, 11.5), QPointF(4.5, 20.5), QPointF(19.5, 20.5), QPointF(19.5, 11.5)}));
        p.drawPolyline(QPolygonF({QPointF(10, 20.5), QPointF(10, 15), QPointF(14, 15), QPointF(14, 20.5)}));
        break;
    }
    case IconKind::camera: {
        QPainterPath body;
        body.moveTo(3, 8.5);
        body.quadTo(3, 7, 4.5, 7);
        body.lineTo(7.5, 7);
        body.lineTo(9, 4.5);
        body.lineTo(15, 4.5);
        body.lineTo(16.5, 7);
        body.lineTo(19.5, 7);
        body.quadTo(21, 7, 21, 8.5);
        body.lineTo(21, 18);
        body.quadTo(21, 19.5, 19.5, 19.5);
        body.lineTo(4.5, 19.5);
        body.quadTo(3, 19.5, 3, 18);
        body.closeSubpath();
        p.drawPath(body);
        p.drawEllipse(QPointF(12, 13), 3.5, 3.5);
        break;
    }
    case IconKind::upload: {
        p.drawLine(QPointF(12, 15.5), QPointF(12, 3.5));
        p.drawPolyline(QPolygonF({QPointF(7, 8.5), QPointF(12, 3.5), QPointF(17, 8.5)}));
        p.drawPolyline(QPolygonF({QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)}));
        break;
    }
    case IconKind::close: {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
    case IconKind::lightbulb: {
        QPainterPath bulb;
        bulb.moveTo(9, 17);
        bulb.lineTo(9, 14.5);
        bulb.cubicTo(6.5, 13, 5.5, 11, 5.5, 9);
        bulb.cubicTo(5.5, 5.5, 8.5, 2.5, 12, 2.5);
        bulb.cubicTo(15.5, 2.5, 18.5, 5.5, 18.5, 9);
        bulb.cubicTo(18.5, 11, 17.5, 13, 15, 14.5);
        bulb.lineTo(15, 17);
        bulb.closeSubpath();
        p.drawPath(bulb);
        p.drawLine(QPointF(9.5, 20.5), QPointF(14.5, 20.5));
        break;
    }
    case IconKind::lock:
    case IconKind::shieldLock: {
        const bool inShield = kind == IconKind::shieldLock;
        if (inShield) {
            QPainterPath shield;
            shield.moveTo(12, 2);
            shield.lineTo(20.5, 5.5);
            shield.lineTo(20.5, 11.5);
            shield.cubicTo(20.5, 16.5, 17, 20.5, 12, 22);
            shield.cubicTo(7, 20.5, 3.5, 16.5, 3.5, 11.5);
            shield.lineTo(3.5, 5.5);
            shield.closeSubpath();
            p.drawPath(shield);
            p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawRoundedRect(QRectF(8.5, 11, 7, 5.5), 1, 1);
            p.drawArc(QRectF(10, 7.5, 4, 6), 0, 180 * 16);
        } else {
            p.drawRoundedRect(QRectF(5, 10.5, 14, 10), 2, 2);
            p.drawPolyline(QPolygonF({QPointF(8, 10.5), QPointF(8, 7.5)}));
            p.drawPolyline(QPolygonF({QPointF(16, 10.5), QPointF(16, 7.5)}));
            p.drawArc(QRectF(8, 3.5, 8, 8), 0, 180 * 16);
            p.drawPoint(QPointF(12, 15.5));
        }
        break;
    }
    case IconKind::lockReset: {
        // A circling arrow around a small padlock.
        p.drawArc(QRectF(3, 3, 18, 18), 120 * 16, 300 * 16);
        QPainterPath head;
        head.moveTo(3.2, 4.6);
        head.lineTo(7.5, 5.2);
        head.lineTo(6.8, 9.4);
        p.drawPath(head);
        p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawRoundedRect(QRectF(9, 11.5, 6, 4.5), 0.8, 0.8);
        p.drawArc(QRectF(10.25, 8.5, 3.5, 5), 0, 180 * 16);
        break;
    }
    case IconKind::email: {
        p.drawRoundedRect(QRectF(3, 5.5, 18, 13), 2, 2);
        p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(12, 13), QPointF(20.5, 7)}));
        break;
    }
    case IconKind::fingerprint: {
        // Nested arcs, each ridge a little shorter than the one outside it.
        p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawArc(QRectF(3, 2.5, 18, 18), 20 * 16, 140 * 16);
        p.drawArc(QRectF(5.5, 5.5, 13, 13), 0 * 16, 180 * 16);
        QPainterPath ridges;
        ridges.moveTo(5.5, 12);
        ridges.cubicTo(5.5, 16, 6.5, 18.5, 8, 20.5);
        ridges.moveTo(18.5, 12);
        ridges.cubicTo(18.5, 14, 18.2, 15.5, 17.8, 17);
        ridges.moveTo(8.5, 12);
        ridges.cubicTo(8.5, 9.8, 10, 8.5, 12, 8.5);
        ridges.cubicTo(14, 8.5, 15.5, 9.8, 15.5, 12);
        ridges.cubicTo(15.5, 15, 15, 18, 13.8, 21);
        ridges.moveTo(8.5, 12);
        ridges.cubicTo(8.5, 15, 9.5, 17.5, 11, 21);
        ridges.moveTo(12, 12);
        ridges.cubicTo(12, 15, 12.4, 17, 12.8, 18.5);
        p.drawPath(ridges);
        break;
    }
    case IconKind::backspace: {
        QPainterPath key;
        key.moveTo(8, 5);
        key.lineTo(19.5, 5);
        key.quadTo(21, 5, 21, 6.5);
        key.lineTo(21, 17.5);
        key.quadTo(21, 19, 19.5, 19);
        key.lineTo(8, 19);
        key.lineTo(2.5, 12);
        key.closeSubpath();
        p.drawPath(key);
        p.drawLine(QPointF(11, 9), QPointF(17, 15));
        p.drawLine(QPointF(17, 9), QPointF(11, 15));
        break;
    }
    case IconKind::check: {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({QPointF(8, 12.2), QPointF(10.8, 15), QPointF(16.2, 9.4)}));
        break;
    }
    case IconKind::warning: {
        QPainterPath triangle;
        triangle.moveTo(12, 3);
        triangle.lineTo(21.5, 20);
        triangle.lineTo(2.5, 20);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17));
        break;
    }
    case IconKind::location: {
        QPainterPath pin;
        pin.moveTo(12, 21.5);
        pin.cubicTo(8, 17, 5, 13.5, 5, 9.5);
        pin.cubicTo(5, 5.5, 8, 2.5, 12, 2.5);
        pin.cubicTo(16, 2.5, 19, 5.5, 19, 9.5);
        pin.cubicTo(19, 13.5, 16, 17, 12, 21.5);
        pin.closeSubpath();
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9.5), 2.5, 2.5);
        break;
    }
    case IconKind::idCard: {
        p.drawRoundedRect(QRectF(2.5, 5, 19, 14), 2, 2);
        p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawEllipse(QPointF(8, 10.5), 2, 2);
        QPainterPath shoulders;
        shoulders.moveTo(4.8, 16);
        shoulders.cubicTo(5, 14, 6.5, 13.3, 8, 13.3);
        shoulders.cubicTo(9.5, 13.3, 11, 14, 11.2, 16);
        p.drawPath(shoulders);
        p.drawLine(QPointF(13.5, 10), QPointF(18.5, 10));
        p.drawLine(QPointF(13.5, 14), QPointF(17, 14));
        break;
    }
    case IconKind::account: {
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.drawEllipse(QPointF(12, 9.5), 3.2, 3.2);
        QPainterPath body;
        body.moveTo(6.2, 18.8);
        body.cubicTo(7.2, 16, 9.5, 14.8, 12, 14.8);
        body.cubicTo(14.5, 14.8, 16.8, 16, 17.8, 18.8);
        p.drawPath(body);
        break;
    }
    case IconKind::bin: {
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(QPolygonF({QPointF(9, 6.5), QPointF(9, 3.5), QPointF(15, 3.5), QPointF(15, 6.5)}));
        QPainterPath can;
        can.moveTo(6, 6.5);
        can.lineTo(7, 19);
        can.quadTo(7.1, 20.5, 8.5, 20.5);
        can.lineTo(15.5, 20.5);
        can.quadTo(16.9, 20.5, 17, 19);
        can.lineTo(18, 6.5);
        p.drawPath(can);
        p.drawLine(QPointF(10, 10.5), QPointF(10, 16.5));
        p.drawLine(QPointF(14, 10.5), QPointF(14, 16.5));
        break;
    }
    case IconKind::phone: {
        // Handset.
        QPainterPath handset;
        handset.moveTo(8.5, 3.5);
        handset.lineTo(5.5, 3.5);
        handset.quadTo(3.5, 3.5, 3.6, 5.6);
        handset.cubicTo(4.3, 13.8, 10.2, 19.7, 18.4, 20.4);
        handset.quadTo(20.5, 20.5, 20.5, 18.5);
        handset.lineTo(20.5, 15.5);
        handset.lineTo(16.5, 14);
        handset.lineTo(14.5, 16);
        handset.cubicTo(11.5, 14.8, 9.2, 12.5, 8, 9.5);
        handset.lineTo(10, 7.5);
        handset.closeSubpath();
        p.drawPath(handset);
        break;
    }
    case IconKind::logout: {
        p.drawPolyline(QPolygonF({QPointF(10, 4), QPointF(5, 4), QPointF(5, 20), QPointF(10, 20)}));
        p.drawLine(QPointF(10, 12), QPointF(20.5, 12));
        p.drawPolyline(QPolygonF({QPointF(16.5, 8), QPointF(20.5, 12), QPointF(16.5, 16)}));
        break;
    }
    case IconKind::category: {
        p.drawRoundedRect(QRectF(3.5, 3.5, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13.5, 3.5, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(3.5, 13.5, 7, 7), 1.5, 1.5);
        p.drawRoundedRect(QRectF(13.5, 13.5, 7, 7), 1.5, 1.5);
        break;
    }
    case IconKind::personAdd: {
        p.drawEllipse(QPointF(9.5, 8), 3.8, 3.8);
        QPainterPath body;
        body.moveTo(2.5, 20.5);
        body.cubicTo(2.5, 15.5, 5.8, 13.5, 9.5, 13.5);
        body.cubicTo(13.2, 13.5, 16.5, 15.5, 16.5, 20.5);
        p.drawPath(body);
        p.drawLine(QPointF(19, 6.5), QPointF(19, 12.5));
        p.drawLine(QPointF(16, 9.5), QPointF(22, 9.5));
        break;
    }
    case IconKind::devices: {
        // A monitor on its stand with a phone standing in front of it.
        p.drawPolyline(QPolygonF({QPointF(13, 15.5), QPointF(3.5, 15.5), QPointF(2.5, 14.5), QPointF(2.5, 5.5), QPointF(3.5, 4.5),
                                  QPointF(18.5, 4.5), QPointF(19.5, 5.5), QPointF(19.5, 8)}));
        p.drawLine(QPointF(8, 19.5), QPointF(13, 19.5));
        p.drawLine(QPointF(10, 15.5), QPointF(10, 19.5));
        p.drawRoundedRect(QRectF(15, 10, 6.5, 10.5), 1.5, 1.5);
        p.drawPoint(QPointF(18.25, 18.2));
        break;
    }
    case IconKind::image: {
        p.drawRoundedRect(QRectF(3, 4, 18, 16), 2.5, 2.5);
        p.drawEllipse(QPointF(8.5, 9.5), 1.8, 1.8);
        p.drawPolyline(QPolygonF({QPointF(3.5, 18), QPointF(9.5, 13), QPointF(13, 16), QPointF(16, 13.5), QPointF(20.5, 17.5)}));
        break;
    }
    case IconKind::printer: {
        // Paper in the feed, the printer's body, and the printed sheet coming out below.
        p.drawPolyline(QPolygonF({QPointF(7, 8), QPointF(7, 3.5), QPointF(17, 3.5), QPointF(17, 8)}));
        p.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(4.5, 17), QPointF(3.5, 16), QPointF(3.5, 9), QPointF(4.5, 8),
                                  QPointF(19.5, 8), QPointF(20.5, 9), QPointF(20.5, 16), QPointF(19.5, 17), QPointF(17, 17)}));
        p.drawRect(QRectF(7, 13.5, 10, 7));
        p.drawPoint(QPointF(17.5, 11));
        break;
    }
    case IconKind::info: {
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        p.drawPoint(QPointF(12, 7.7));
        break;
    }
    case IconKind::message: {
        // A speech bubble with its tail at the lower left and three dots of text.
        QPainterPath bubble;
        bubble.moveTo(6, 4);
        bubble.lineTo(18, 4);
        bubble.quadTo(21, 4, 21, 7);
        bubble.lineTo(21, 14);
        bubble.quadTo(21, 17, 18, 17);
        bubble.lineTo(10, 17);
        bubble.lineTo(5.5, 20.5);
        bubble.lineTo(6, 17);
        bubble.quadTo(3, 17, 3, 14);
        bubble.lineTo(3, 7);
        bubble.quadTo(3, 4, 6, 4);
        p.drawPath(bubble);
        for (const double x : {8.0, 12.0, 16.0})
            p.drawPoint(QPointF(x, 10.5));
        break;
    }
    case IconKind::basket: {
        p.drawLine(QPointF(2.5, 10), QPointF(21.5, 10));
        p.drawPolyline(QPolygonF({QPointF(4.5, 10), QPointF(6.5, 20), QPointF(17.5, 20), QPointF(19.5, 10)}));
        p.drawLine(QPointF(8, 10), QPointF(11, 4));
        p.drawLine(QPointF(16, 10), QPointF(13, 4));
        p.drawLine(QPointF(9.5, 13.5), QPointF(10, 16.5));
        p.drawLine(QPointF(14.5, 13.5), QPointF(14, 16.5));
        break;
    }
    case IconKind::medical: {
        p.drawPolygon(QPolygonF({QPointF(9, 3), QPointF(15, 3), QPointF(15, 9), QPointF(21, 9), QPointF(21, 15), QPointF(15, 15),
                                 QPointF(15, 21), QPointF(9, 21), QPointF(9, 15), QPointF(3, 15), QPointF(3, 9), QPointF(9, 9)}));
        break;
    }
    case IconKind::restaurant: {
        QPainterPath fork;
        fork.moveTo(4.5, 3);
        fork.lineTo(4.5, 8);
        fork.quadTo(4.5, 10.5, 7, 10.5);
        fork.quadTo(9.5, 10.5, 9.5, 8);
        fork.lineTo(9.5, 3);
        p.drawPath(fork);
        p.drawLine(QPointF(7, 3), QPointF(7, 21));
        QPainterPath knife;
        knife.moveTo(17, 21);
        knife.lineTo(17, 3);
        knife.cubicTo(19.5, 4.5, 20.5, 9, 20, 13);
        knife.lineTo(17, 13);
        p.drawPath(knife);
        break;
    }
    case IconKind::plug: {
        p.drawLine(QPointF(9.5, 3), QPointF(9.5, 8));
        p.drawLine(QPointF(14.5, 3), QPointF(14.5, 8));
        QPainterPath body;
        body.moveTo(5.5, 8);
        body.lineTo(18.5, 8);
        body.lineTo(18.5, 11.5);
        body.cubicTo(18.5, 15, 15.5, 17.5, 12, 17.5);
        body.cubicTo(8.5, 17.5, 5.5, 15, 5.5, 11.5);
        body.closeSubpath();
        p.drawPath(body);
        p.drawLine(QPointF(12, 17.5), QPointF(12, 21.5));
        break;
    }
    case IconKind::hanger: {
        QPainterPath hanger;
        hanger.moveTo(9.5, 6.5);
        hanger.cubicTo(9.5, 3.5, 14.5, 3.5, 14.5, 6.5);
        hanger.cubicTo(14.5, 8.3, 12, 8.5, 12, 10.5);
        hanger.lineTo(2.5, 17.5);
        hanger.quadTo(2, 19, 3.5, 19);
        hanger.lineTo(20.5, 19);
        hanger.quadTo(22, 19, 21.5, 17.5);
        hanger.lineTo(12, 10.5);
        p.drawPath(hanger);
        break;
    }
    case IconKind::hammer: {
        // The head across the handle's end, the handle down to the lower left.
        p.drawPolygon(QPolygonF({QPointF(13.2, 3.7), QPointF(20.3, 10.8), QPointF(16.8, 14.3), QPointF(9.7, 7.2)}));
        p.drawLine(QPointF(4, 20), QPointF(13.2, 10.8));
        break;
    }
    case IconKind::warehouse: {
        p.drawPolyline(QPolygonF({QPointF(2.5, 9), QPointF(12, 3.5), QPointF(21.5, 9)}));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(4.5, 20.5), QPointF(19.5, 20.5), QPointF(19.5, 8)}));
        p.drawRect(QRectF(8, 12, 8, 8.5));
        p.drawLine(QPointF(8, 15), QPointF(16, 15));
        p.drawLine(QPointF(8, 17.8), QPointF(16, 17.8));
        break;
    }
    case IconKind::storefront: {
        // A sign band over a front with a display window and a door.
        p.drawRoundedRect(QRectF(3, 3.5, 18, 4.5), 1, 1);
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(4.5, 20.5), QPointF(19.5, 20.5), QPointF(19.5, 8)}));
        p.drawRect(QRectF(7, 11, 5, 5));
        p.drawPolyline(QPolygonF({QPointF(14.5, 20.5), QPointF(14.5, 11), QPointF(17, 11), QPointF(17, 20.5)}));
        break;
    }
    case IconKind::car: {
        QPainterPath body;
        body.moveTo(5.5, 16.5);
        body.lineTo(3, 16.5);
        body.lineTo(3, 12.5);
        body.lineTo(5.5, 11.5);
        body.lineTo(7.8, 7);
        body.lineTo(16.2, 7);
        body.lineTo(18.5, 11.5);
        body.lineTo(21, 12.5);
        body.lineTo(21, 16.5);
        body.lineTo(18.5, 16.5);
        p.drawPath(body);
        p.drawLine(QPointF(9.5, 16.5), QPointF(14.5, 16.5));
        p.drawLine(QPointF(5.5, 11.5), QPointF(18.5, 11.5));
        p.drawEllipse(QPointF(7.5, 16.5), 2, 2);
        p.drawEllipse(QPointF(16.5, 16.5), 2, 2);
        break;
    }
    case IconKind::grass: {
        p.drawLine(QPointF(2.5, 20.5), QPointF(21.5, 20.5));
        QPainterPath blades;
        blades.moveTo(6, 20.5);
        blades.quadTo(6.5, 15, 3.5, 11);
        blades.moveTo(10, 20.5);
        blades.quadTo(10, 11.5, 13.5, 5);
        blades.moveTo(14.5, 20.5);
        blades.quadTo(15, 13.5, 19, 9.5);
        blades.moveTo(18.5, 20.5);
        blades.quadTo(18.5, 16.5, 21, 14.5);
        p.drawPath(blades);
        break;
    }
    case IconKind::hardHat: {
        QPainterPath dome;
        dome.moveTo(4.5, 16);
        dome.cubicTo(4.5, 9.5, 8, 6, 12, 6);
        dome.cubicTo(16, 6, 19.5, 9.5, 19.5, 16);
        p.drawPath(dome);
        p.drawRoundedRect(QRectF(2.5, 16, 19, 3.5), 1.5, 1.5);
        p.drawLine(QPointF(10, 6.5), QPointF(10, 12));
        p.drawLine(QPointF(14, 6.5), QPointF(14, 12));
        break;
    }
    case IconKind::chair: {
        p.drawPolyline(QPolygonF({QPointF(7, 3), QPointF(7, 21)}));
        p.drawPolyline(QPolygonF({QPointF(7, 13), QPointF(17.5, 13), QPointF(17.5, 21)}));
        p.drawLine(QPointF(7, 3), QPointF(9.5, 3));
        p.drawLine(QPointF(7, 8), QPointF(9.5, 8));
        p.drawLine(QPointF(7, 17), QPointF(17.5, 17));
        break;
    }
    case IconKind::cake: {
        p.drawRoundedRect(QRectF(4, 12, 16, 8.5), 1.5, 1.5);
        QPainterPath icing;
        icing.moveTo(4, 15);
        for (int i = 0; i < 4; ++i)
            icing.quadTo(5 + i * 4, 17.2, 8 + i * 4, 15);
        p.drawPath(icing);
        for (const double x : {8.0, 12.0, 16.0}) {
            p.drawLine(QPointF(x, 9), QPointF(x, 12));
            p.drawPoint(QPointF(x, 6.3));
        }
        break;
    }
    case IconKind::scissors: {
        p.drawEllipse(QPointF(7, 17.5), 3, 3);
        p.drawEllipse(QPointF(17, 17.5), 3, 3);
        p.drawLine(QPointF(9.2, 15.4), QPointF(18.5, 3.5));
        p.drawLine(QPointF(14.8, 15.4), QPointF(5.5, 3.5));
        break;
    }
    case IconKind::pdf: {
        // A page with a folded corner and "PDF" across it.
        QPainterPath page;
        page.moveTo(14, 2.5);
        page.lineTo(6, 2.5);
        page.quadTo(4.5, 2.5, 4.5, 4);
        page.lineTo(4.5, 20);
        page.quadTo(4.5, 21.5, 6, 21.5);
        page.lineTo(18, 21.5);
        page.quadTo(19.5, 21.5, 19.5, 20);
        page.lineTo(19.5, 8);
        page.closeSubpath();
        p.drawPath(page);
        p.drawPolyline(QPolygonF({QPointF(14, 2.5), QPointF(14, 8), QPointF(19.5, 8)}));
        QFont font = p.font();
        font.setPixelSize(6);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(4.5, 11, 15, 8), Qt::AlignCenter, QStringLiteral("PDF"));
        break;
    }
    case IconKind::calendar: {
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        for (double x : {8.0, 12.0, 16.0})
            p.drawPoint(QPointF(x, 14.5));
        break;
    }
    case IconKind::download: {
        p.drawLine(QPointF(12, 3.5), QPointF(12, 15));
        p.drawPolyline(QPolygonF({QPointF(7, 10), QPointF(12, 15), QPointF(17, 10)}));
        p.drawPolyline(QPolygonF({QPointF(4, 15), QPointF(4, 20), QPointF(20, 20), QPointF(20, 15)}));
        break;
    }
    default:
        paintNavigationIcon(p, kind);
        break;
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
