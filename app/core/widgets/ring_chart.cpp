#include "ring_chart.h"

namespace tv {

// Stand-in until the chart lands.
RingChart::RingChart(QWidget* parent) : QWidget(parent) {}

void RingChart::setSections(QList<Section> sections)
{
    m_sections = std::move(sections);
    update();
}

void RingChart::setGeometry(qreal thickness, qreal holeRadius, qreal gapDegrees)
{
    m_thickness = thickness;
    m_holeRadius = holeRadius;
    m_gapDegrees = gapDegrees;
    update();
}

QSize RingChart::sizeHint() const
{
    const int side = int(2 * (m_holeRadius + m_thickness)) + 4;
    return {side, side};
}

void RingChart::paintEvent(QPaintEvent*) {}

} // namespace tv

#include "moc_ring_chart.cpp"
