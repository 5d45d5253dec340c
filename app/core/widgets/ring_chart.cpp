/*
 * Paints the positive sections as slices of a ring, clockwise from the top. The setters store
 * their values and ask for a repaint; paintEvent then filters, scales and places the slices afresh
 * from that state, so nothing derived is kept between paints.
 */
#include "ring_chart.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace tv {

RingChart::RingChart(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void RingChart::setSections(QList<Section> sections)
{
    if (sections == m_sections)
        return;
    m_sections = std::move(sections);
    update();
}

void RingChart::setGeometry(qreal thickness, qreal holeRadius, qreal gapDegrees)
{
    m_thickness = thickness;
    m_holeRadius = holeRadius;
    m_gapDegrees = gapDegrees;
    updateGeometry();
    update();
}

QSize RingChart::sizeHint() const
{
    // With the default sizes this is 2 * (25 + 18) + 4, a square of 90 pixels.
    const int side = int(2 * (m_holeRadius + m_thickness)) + 4;
    return {side, side};
}

void RingChart::paintEvent(QPaintEvent*)
{
    QList<Section> drawn;
    double total = 0;
    for (const Section& s : m_sections)
        if (s.value > 0) {
            drawn.append(s);
            total += s.value;
        }
    if (drawn.isEmpty())
        return;

    // A widget smaller than the ring asks for draws the same ring scaled down.
    const qreal wanted = m_holeRadius + m_thickness;
    // The default ring wants a radius of 43; in a widget of 60 by 80 it is scaled by 30 / 43,
    // about 0.7. The inner max keeps a ring of size 0 from dividing by zero.
    const qreal scale = std::min<qreal>(1, std::min(width(), height()) / 2.0 / std::max<qreal>(1, wanted));
    const qreal outer = wanted * scale;
    const qreal inner = m_holeRadius * scale;
    const QPointF centre = QRectF(rect()).center();
    const QRectF outerBox(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner);

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A lone section has no neighbour, so it gets a closed ring without a gap. The path's default
    // odd-even fill leaves the inner ellipse empty.
    if (drawn.size() == 1) {
        QPainterPath ring;
        ring.addEllipse(outerBox);
        ring.addEllipse(innerBox);
        p.setBrush(drawn.first().color);
        p.drawPath(ring);
        return;
    }
    // From twelve o'clock, clockwise; each section gives up half a gap at either end.
    const qreal gap = std::clamp<qreal>(m_gapDegrees, 0, 360.0 / drawn.size());
    qreal start = 90;
    for (const Section& s : drawn) {
        // Values 1 and 3 span 90 and 270 degrees; with a gap of 2 the first slice runs from 89
        // down to 1. A slice no wider than the gap is skipped, yet start still moves past it, so
        // the others keep their places.
        const qreal span = 360.0 * s.value / total;
        const qreal sweep = span - gap;
        if (sweep > 0) {
            const qreal from = start - gap / 2;
            QPainterPath piece;
            piece.arcMoveTo(outerBox, from);
            // Qt counts angles anticlockwise, hence the negative sweep; the inner arc runs back
            // the other way to close the slice.
            piece.arcTo(outerBox, from, -sweep);
            piece.arcTo(innerBox, from - sweep, sweep);
            piece.closeSubpath();
            p.setBrush(s.color);
            p.drawPath(piece);
        }
        start -= span;
    }
}

} // namespace tv

#include "moc_ring_chart.cpp"
