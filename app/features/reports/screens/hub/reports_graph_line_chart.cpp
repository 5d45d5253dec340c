/*
 * Paints one series as a line that moves from its old shape to its new one. setSeries fixes the
 * start values, the end values and a common scale, and the animation then changes nothing but
 * m_progress. Each paint mixes the two lists in shownValues and turns the results into positions
 * with place. The chart starts out loading until setSeries or setLoading ends that, and a loading
 * or all-zero series replaces the plot with a text.
 */
#include "reports_graph_line_chart.h"

#include "core/widgets/kit_theme.h"
#include "features/reports/screens/hub/reports_graph_figures.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace tv {

namespace {
constexpr double kReportsGraphSidePad = 12;
constexpr double kReportsGraphTopPad = 10;
} // namespace

ReportsGraphLineChart::ReportsGraphLineChart(QWidget* parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("reportsGraphChart"));
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setDuration(150);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
    KitTheme::follow(this, [this] { update(); });
}

void ReportsGraphLineChart::setSeries(const QList<TimeSeriesPoint>& points, ReportPeriod period, const QColor& colour)
{
    // Taken before the members below are overwritten, since it depends on them. A move that is
    // interrupted thus goes on from where the line stands. While loading no line is visible, so
    // there is nothing to start from.
    const QList<double> shown = m_loading ? QList<double>() : shownValues();
    m_loading = false;
    m_points = points;
    m_period = period;
    m_colour = colour;
    m_to.clear();
    for (const TimeSeriesPoint& p : points)
        m_to << p.value.toDouble();
    // The same buckets move from where they were; new buckets rise from the floor.
    m_from = shown.size() == m_to.size() ? shown : QList<double>(m_to.size(), 0.0);
    // One scale for the whole move, so neither line leaves the chart; a loss goes below zero.
    m_low = 0;
    // Both bounds start at zero, so zero is always within the scale: values from 20 to 80 give 0
    // to 80, and values from -30 to 50 give -30 to 50.
    m_high = 0;
    for (const QList<double>* values : {&m_from, &m_to})
        for (double v : *values) {
            m_low = std::min(m_low, v);
            m_high = std::max(m_high, v);
        }
    // Happens when all values are zero or there are none; place divides by this difference, so it
    // must not be zero.
    if (m_high - m_low <= 0)
        m_high = m_low + 1;
    m_animation->stop();
    // A hidden or empty chart skips the move and stands at its end values at once.
    if (isVisible() && !m_to.isEmpty()) {
        m_progress = 0;
        m_animation->start();
    } else {
        m_progress = 1;
    }
    update();
}

void ReportsGraphLineChart::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    // The points are kept, so switching loading off without a new series brings the earlier line
    // back.
    m_loading = loading;
    update();
}

bool ReportsGraphLineChart::showsNoData() const
{
    return !m_loading && !reports_graph::hasData(m_points);
}

QList<std::pair<int, QString>> ReportsGraphLineChart::shownLabels() const
{
    QList<std::pair<int, QString>> out;
    if (m_loading || showsNoData())
        return out;
    const int count = int(m_points.size());
    for (int i = 0; i < count; ++i)
        if (reports_graph::labelShownAt(i, count))
            out.append({i, reports_graph::pointLabel(m_points[i].date, m_period)});
    return out;
}

QRectF ReportsGraphLineChart::plotArea() const
{
    // At 480 by 140 px the plot is 456 by 108 px. The minimum of 1 keeps the area from turning
    // negative in a very narrow widget.
    return QRectF(kReportsGraphSidePad, kReportsGraphTopPad, std::max(1.0, width() - 2 * kReportsGraphSidePad), std::max(1.0, height() - kReportsGraphTopPad - kLabelBand));
}

QPointF ReportsGraphLineChart::place(int index, double value) const
{
    const QRectF area = plotArea();
    const qsizetype count = m_to.size();
    // Spreads the points evenly from edge to edge: seven points over 456 px stand 76 px apart. A
    // single point goes to the centre, which also avoids a division by zero.
    const double x = count <= 1 ? area.center().x() : area.left() + area.width() * index / double(count - 1);
    // On a scale from -30 to 50 the value 10 has a share of 0.5, so in a plot 108 px high it
    // stands 54 px above the bottom.
    const double share = (value - m_low) / (m_high - m_low);
    return {x, area.bottom() - area.height() * std::clamp(share, 0.0, 1.0)};
}

QPointF ReportsGraphLineChart::pointAt(int index) const
{
    // Uses the end value even while the line is still moving. An index outside the series gives a
    // null point.
    return index >= 0 && index < m_to.size() ? place(index, m_to[index]) : QPointF();
}

QList<double> ReportsGraphLineChart::shownValues() const
{
    QList<double> out;
    // A point moving from 100 to 200 stands at 125 when m_progress is 0.25.
    for (qsizetype i = 0; i < m_to.size(); ++i)
        out << (i < m_from.size() ? m_from[i] + (m_to[i] - m_from[i]) * m_progress : m_to[i]);
    return out;
}

void ReportsGraphLineChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = KitTheme::colors();
    // Returning here also means that the code below has at least one point, which the first and
    // last index of the fill rely on.
    if (m_loading || showsNoData()) {
        QFont f = font();
        f.setPixelSize(m_loading ? 18 : 13);
        p.setFont(f);
        p.setPen(c.bodyMedium);
        p.drawText(rect(), Qt::AlignCenter, m_loading ? QStringLiteral("…") : kNoData);
        return;
    }
    const QList<double> values = shownValues();
    QPainterPath line;
    for (int i = 0; i < values.size(); ++i) {
        const QPointF at = place(i, values[i]);
        if (i == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    const QRectF area = plotArea();
    // A copy is closed for the tint, so that the stroke drawn later follows the line alone and not
    // the sides and floor of the area. The floor is m_low, so with a loss in the series the tint
    // reaches below zero.
    QPainterPath fill = line;
    fill.lineTo(place(int(values.size()) - 1, m_low).x(), area.bottom());
    fill.lineTo(place(0, m_low).x(), area.bottom());
    fill.closeSubpath();
    QColor tint = m_colour;
    tint.setAlphaF(0.12);
    p.fillPath(fill, tint);
    p.setPen(QPen(m_colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);

    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    p.setPen(c.bodyMedium);
    const QFontMetricsF metrics(small);
    const QRectF band(0, height() - kLabelBand, width(), kLabelBand);
    for (const auto& [index, text] : shownLabels()) {
        const double w = metrics.horizontalAdvance(text) + 2;
        // Only the x of the place is used, so the value 0 has no effect.
        QRectF box(place(index, 0).x() - w / 2, band.top(), w, band.height());
        // Labels are centred under their points, and those near an edge are pushed inwards so that
        // their text is not cut off.
        if (box.left() < 0)
            box.moveLeft(0);
        if (box.right() > width())
            box.moveRight(width());
        p.drawText(box, Qt::AlignCenter, text);
    }
}

} // namespace tv

#include "moc_reports_graph_line_chart.cpp"
