/*
 * Draws a series of amounts as an animated curve and tracks which dot the mouse is near.
 * setSeries() keeps the start and end values, the animation moves m_progress from 0 to 1, and each
 * step repaints with the values shownValues() mixes from them. place() turns a bucket and a value
 * into a position and is shared by the line, the labels and the hit test. The hit test uses the
 * end values, so a dot can be found where it will come to rest while the line is still moving.
 */
#include "desktop_sales_chart.h"

#include "desktop_amount_text.h"
#include "l10n/translate.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QFontMetricsF>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

constexpr double kChartSidePad = 14;
constexpr double kChartTopPad = 12;
constexpr double kChartLabelsHigh = 22;
// Counts the gaps, so five lines are drawn.
constexpr int kChartGridLines = 4;
const QColor kChartLine(0x63, 0x66, 0xF1);

} // namespace

DesktopSalesChart::DesktopSalesChart(QWidget* parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("salesChart"));
    setLayoutDirection(Qt::LeftToRight);
    // Without tracking, move events come only while a button is held, and the tooltip would not
    // follow a plain hover.
    setMouseTracking(true);
    setMinimumHeight(185);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setDuration(150);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
    });
}

void DesktopSalesChart::setSeries(const DashboardChartSeries& series)
{
    // Has to be read before the values and the progress below change. Halfway from 100 to 200 this
    // gives 150, and the next line starts there instead of jumping.
    const QList<double> shown = shownValues();
    m_series = series;
    // The line does not go below the floor: a negative amount is drawn as zero, while the tooltip
    // still takes it from the series. The number of buckets alone decides where the new line
    // starts.
    m_to.clear();
    for (const Money& amount : series.amounts)
        m_to << std::max(0.0, amount.toDouble());
    // A new period starts its line from the floor; the same buckets move from where they were.
    m_from = shown.size() == m_to.size() ? shown : QList<double>(m_to.size(), 0.0);
    // The index belongs to the old series and may lie past the end of the new one.
    m_hovered.reset();
    m_animation->stop();
    m_progress = 0;
    // A hidden chart goes straight to its end values, so it is complete when it is shown.
    if (isVisible())
        m_animation->start();
    else
        m_progress = 1;
    update();
}

void DesktopSalesChart::setLoading(bool loading)
{
    m_loading = loading;
    if (loading)
        m_hovered.reset();
    update();
}

void DesktopSalesChart::setDark(bool dark)
{
    m_dark = dark;
    update();
}

void DesktopSalesChart::setCurrencySymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

// Eight buckets all get a label; twelve get one at 0, 2, 4, 6, 8 and 10.
bool DesktopSalesChart::labelShownAt(int index, int count)
{
    if (index < 0 || index >= count)
        return false;
    return count < 9 || index % 2 == 0;
}

QList<std::pair<int, QRectF>> DesktopSalesChart::labelBoxes() const
{
    // The boxes are measured in the same 10 pixel font that paintEvent() draws the labels with;
    // change both together.
    QFont small = font();
    small.setPixelSize(10);
    const QFontMetricsF metrics(small);
    const int count = int(m_series.labels.size());
    QList<std::pair<int, QRectF>> out;
    for (int i = 0; i < count && i < m_to.size(); ++i) {
        if (!labelShownAt(i, count))
            continue;
        // Centred under its point, kept inside the chart, and left out on a chart too narrow to
        // hold it beside the one before.
        const double w = metrics.horizontalAdvance(m_series.labels[i]) + 2;
        // Only the left edge and the width count; paintEvent() sets the height of the row itself.
        QRectF box(place(i, 0).x() - w / 2, 0, w, 1);
        if (box.left() < 0)
            box.moveLeft(0);
        if (box.right() > width())
            box.moveRight(width());
        // Compared with the last label kept, not the last one tried, so a label that was left out
        // frees its room for the next.
        if (!out.isEmpty() && box.left() < out.last().second.right() + 6)
            continue;
        out.append({i, box});
    }
    return out;
}

QStringList DesktopSalesChart::shownLabels() const
{
    QStringList out;
    for (const auto& [index, box] : labelBoxes()) {
        Q_UNUSED(box);
        out << m_series.labels[index];
    }
    return out;
}

QPainterPath DesktopSalesChart::smoothPath(const QList<QPointF>& pts)
{
    QPainterPath path;
    const qsizetype n = pts.size();
    if (n == 0)
        return path;
    path.moveTo(pts[0]);
    if (n == 1)
        return path;
    // Fritsch-Carlson: secant slopes, tangents that are zero at every turn and limited so that
    // each piece stays between its two points.
    QList<double> h(n - 1), delta(n - 1), m(n, 0.0);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        h[i] = pts[i + 1].x() - pts[i].x();
        // Two points at the same x count as level, which avoids a division by zero.
        delta[i] = h[i] != 0 ? (pts[i + 1].y() - pts[i].y()) / h[i] : 0;
    }
    m[0] = delta[0];
    m[n - 1] = delta[n - 2];
    // Slopes of 2 and 4 give a tangent of 3; slopes of 2 and -1 mark a turn and give 0, so the
    // curve does not run past the point.
    for (qsizetype i = 1; i + 1 < n; ++i)
        m[i] = delta[i - 1] * delta[i] <= 0 ? 0 : (delta[i - 1] + delta[i]) / 2;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // A level piece needs level tangents at both ends, or it would bulge between two equal
        // values.
        if (delta[i] == 0) {
            m[i] = 0;
            m[i + 1] = 0;
            continue;
        }
        const double a = m[i] / delta[i];
        const double b = m[i + 1] / delta[i];
        if (a < 0)
            m[i] = 0;
        if (b < 0)
            m[i + 1] = 0;
        const double s = a * a + b * b;
        // Through (0,0), (1,1) and (2,10) the slopes are 1 and 9 and the first tangents 1 and 5.
        // Their squares add up to 26, so both are scaled by about 0.59, to 0.59 and 2.94. The
        // lowered second tangent is then the start of the next piece.
        if (s > 9) {
            const double t = 3 / std::sqrt(s);
            m[i] = t * a * delta[i];
            m[i + 1] = t * b * delta[i];
        }
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // Turns the tangents into Bézier control points, one third of the step in from each end.
        const double third = h[i] / 3;
        path.cubicTo(QPointF(pts[i].x() + third, pts[i].y() + m[i] * third),
                     QPointF(pts[i + 1].x() - third, pts[i + 1].y() - m[i + 1] * third), pts[i + 1]);
    }
    return path;
}

// At 480 by 185 the plot is 452 by 147 and ends at y 159; the labels fill 163 to 185. The lower
// limit of 1 keeps a tiny widget from giving an empty or negative area.
QRectF DesktopSalesChart::plotArea() const
{
    return QRectF(kChartSidePad, kChartTopPad, std::max(1.0, width() - 2 * kChartSidePad), std::max(1.0, height() - kChartTopPad - kChartLabelsHigh - 4));
}

// Never below 1, so a series of zeros lies on the floor and place() does not divide by zero. It
// goes by the end values, so the scale is already the new one when the animation starts.
double DesktopSalesChart::top() const
{
    double highest = 0;
    for (double v : m_to)
        highest = std::max(highest, v);
    return std::max({m_series.maxY, highest, 1.0});
}

QPointF DesktopSalesChart::place(int index, double value) const
{
    const QRectF area = plotArea();
    const qsizetype count = m_to.size();
    // Five buckets on a 452 wide plot stand 113 apart, from x 14 to 466; a single one stands in
    // the middle.
    const double x = count <= 1 ? area.center().x() : area.left() + area.width() * index / double(count - 1);
    // While the line moves down from a higher series, its values can exceed the new top; the clamp
    // holds them at the upper edge.
    return {x, area.bottom() - area.height() * std::clamp(value / top(), 0.0, 1.0)};
}

QList<double> DesktopSalesChart::shownValues() const
{
    QList<double> out;
    for (qsizetype i = 0; i < m_to.size(); ++i)
        out << (i < m_from.size() ? m_from[i] + (m_to[i] - m_from[i]) * m_progress : m_to[i]);
    return out;
}

QPointF DesktopSalesChart::pointAt(int index) const
{
    return index >= 0 && index < m_to.size() ? place(index, m_to[index]) : QPointF();
}

std::optional<int> DesktopSalesChart::nearestPoint(const QPointF& position, double radius) const
{
    if (m_loading)
        return std::nullopt;
    std::optional<int> best;
    double bestDistance = radius;
    for (int i = 0; i < m_to.size(); ++i) {
        const double d = QLineF(position, pointAt(i)).length();
        // A dot exactly at the radius counts, and of two equally near the later one wins.
        if (d <= bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

QStringList DesktopSalesChart::tooltipLines() const
{
    if (!m_hovered || *m_hovered >= m_series.amounts.size())
        return {};
    const int last = int(m_series.labels.size()) - 1;
    // When there are fewer labels than amounts, the buckets past the end use the last label.
    const int at = std::clamp(*m_hovered, 0, std::max(0, last));
    return {last >= 0 ? m_series.labels[at] : QString(), desktopAmountText(m_symbol, m_series.amounts[*m_hovered])};
}

void DesktopSalesChart::mouseMoveEvent(QMouseEvent* event)
{
    const std::optional<int> near = nearestPoint(event->position());
    // Repaints only when the nearest dot changes, not on every move.
    if (near != m_hovered) {
        m_hovered = near;
        update();
    }
}

void DesktopSalesChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered.reset();
    update();
}

void DesktopSalesChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Time runs left to right and the labels read as written, whatever the window's direction.
    p.setLayoutDirection(Qt::LeftToRight);
    const QRectF area = plotArea();
    const QColor grid = m_dark ? QColor(0x33, 0x41, 0x55) : QColor(0xE2, 0xE8, 0xF0);
    const QColor labelColour = m_dark ? QColor(0x94, 0xA3, 0xB8) : QColor(0x64, 0x74, 0x8B);

    p.setPen(QPen(grid, 1));
    for (int i = 0; i <= kChartGridLines; ++i) {
        // The half pixel puts a one pixel line on a pixel row, so it stays sharp: 48.75 becomes
        // 49.5.
        const double y = std::round(area.top() + area.height() * i / kChartGridLines) + 0.5;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }

    QFont small = font();
    small.setPixelSize(10);
    p.setFont(small);
    p.setPen(labelColour);
    const double labelTop = area.bottom() + 4;
    for (const auto& [index, box] : labelBoxes()) {
        Q_UNUSED(index);
        p.drawText(QRectF(box.left(), labelTop, box.width(), kChartLabelsHigh), Qt::AlignCenter, m_series.labels[index]);
    }

    // Comes after the grid and the labels, so the frame stays while the figures are awaited.
    if (m_loading) {
        QFont note = font();
        note.setPixelSize(13);
        p.setFont(note);
        p.setPen(labelColour);
        p.drawText(area, Qt::AlignCenter, translate(QStringLiteral("Loading\u2026")));
        return;
    }
    const QList<double> values = shownValues();
    if (values.isEmpty())
        return;
    QList<QPointF> points;
    for (int i = 0; i < values.size(); ++i)
        points << place(i, values[i]);
    const QPainterPath line = smoothPath(points);

    // Continues a copy of the curve down to the floor and back, so the stroke below follows only
    // the curve itself.
    QPainterPath fill = line;
    fill.lineTo(points.last().x(), area.bottom());
    fill.lineTo(points.first().x(), area.bottom());
    fill.closeSubpath();
    QLinearGradient fade(area.topLeft(), area.bottomLeft());
    QColor strong = kChartLine;
    strong.setAlphaF(0.30);
    QColor none = kChartLine;
    none.setAlphaF(0.0);
    fade.setColorAt(0, strong);
    fade.setColorAt(1, none);
    p.setPen(Qt::NoPen);
    p.setBrush(fade);
    p.drawPath(fill);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kChartLine, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);

    p.setPen(QPen(Qt::white, 2));
    p.setBrush(kChartLine);
    for (const QPointF& point : points)
        p.drawEllipse(point, 4, 4);

    // Painted last to lie over the line and the dots.
    const QStringList tip = tooltipLines();
    if (tip.isEmpty())
        return;
    QFont bold = font();
    bold.setPixelSize(11);
    bold.setBold(true);
    p.setFont(bold);
    const QFontMetrics metrics(bold);
    const double w = std::min(120.0, double(std::max(metrics.horizontalAdvance(tip[0]), metrics.horizontalAdvance(tip[1])) + 20));
    const double h = 2 * metrics.height() + 12;
    // The index is valid here: tooltipLines() checked it against the amounts, and there is one
    // point for each amount.
    const QPointF at = points[*m_hovered];
    QRectF box(at.x() - w / 2, at.y() - h - 10, w, h);
    // Too little room above the dot puts the box below it.
    if (box.top() < 0)
        box.moveTop(at.y() + 10);
    // The inner maximum keeps the upper bound from falling below zero on a chart narrower than the
    // box.
    box.moveLeft(std::clamp(box.left(), 0.0, std::max(0.0, width() - w)));
    p.setPen(Qt::NoPen);
    p.setBrush(m_dark ? QColor(0x47, 0x55, 0x69) : QColor(0x1E, 0x29, 0x3B));
    p.drawRoundedRect(box, 8, 8);
    p.setPen(Qt::white);
    const QRectF inner = box.adjusted(6, 6, -6, -6);
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), metrics.height()), Qt::AlignCenter,
               metrics.elidedText(tip[0], Qt::ElideRight, int(inner.width())));
    p.drawText(QRectF(inner.left(), inner.top() + metrics.height(), inner.width(), metrics.height()), Qt::AlignCenter,
               metrics.elidedText(tip[1], Qt::ElideRight, int(inner.width())));
}

} // namespace tv

#include "moc_desktop_sales_chart.cpp"
