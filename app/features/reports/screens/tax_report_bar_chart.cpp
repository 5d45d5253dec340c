/*
 * Draws a row of bars scaled against the highest tax among them, with a short label under each.
 * setBars and setColours only store their values and ask for a repaint; paintEvent then takes each
 * box from barRect and each text from labelAt. Bars and labels are both placed by slotWidth(), so
 * a label stays under its bar at any width.
 */
#include "tax_report_bar_chart.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace tv {

namespace {

constexpr double kTaxChartLabelsHigh = 22;
constexpr double kTaxChartTopPad = 8;
constexpr double kTaxChartCorner = 6;

} // namespace

TaxReportBarChart::TaxReportBarChart(QWidget* parent) : QWidget(parent)
{
    setObjectName("taxReportChart");
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TaxReportBarChart::setBars(QList<Bar> bars)
{
    m_bars = std::move(bars);
    update();
}

void TaxReportBarChart::setColours(QColor bar, QColor labels)
{
    m_bar = bar;
    m_labels = labels;
    update();
}

QString TaxReportBarChart::labelAt(const QList<Bar>& bars, int position)
{
    if (position < 0 || position >= bars.size())
        return {};
    // Empty parts are skipped, so a leading space does not give an empty label: " Jan 2024" still
    // gives "Jan".
    return bars[position].label.section(u' ', 0, 0, QString::SectionSkipEmpty);
}

double TaxReportBarChart::slotWidth() const
{
    return m_bars.isEmpty() ? 0 : double(width()) / double(m_bars.size());
}

QRectF TaxReportBarChart::barRect(int index) const
{
    if (index < 0 || index >= m_bars.size())
        return {};
    Money highest{};
    for (const Bar& bar : m_bars)
        highest = std::max(highest, bar.tax);
    const double plotHigh = height() - kTaxChartLabelsHigh - kTaxChartTopPad;
    // The highest starts at zero, so months without any positive tax give a share of 0 instead of
    // a division by zero. A negative month beside positive ones is held at 0. At a height of 200
    // the plot is 200 - 22 - 8 = 170 high, and a month with half the highest tax gets 85.
    const double share = highest.isPositive() ? std::max(0.0, double(m_bars[index].tax.paisas()) / double(highest.paisas())) : 0.0;
    const double slot = slotWidth();
    // Many months in a narrow card: the bars thin out rather than touch.
    const double barWidth = std::min<double>(kBarWidth, slot * 0.7);
    const double barHigh = plotHigh * share;
    const double bottom = height() - kTaxChartLabelsHigh;
    // Centred in its slot: 12 bars in a width of 480 have slots of 40, so a bar of 20 leaves 10
    // free on each side.
    return {slot * index + (slot - barWidth) / 2, bottom - barHigh, barWidth, barHigh};
}

void TaxReportBarChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_bar);
    for (int i = 0; i < m_bars.size(); ++i) {
        const QRectF box = barRect(i);
        // A month without height gets no bar, but the second loop still writes its label.
        if (box.height() <= 0)
            continue;
        // Rounded at the top only: the bar stands on the axis.
        const double r = std::min({kTaxChartCorner, box.width() / 2, box.height()});
        // The radius is held to half the width and to the height, so the two curves do not cross
        // in a thin bar or dip below the axis in a low one.
        QPainterPath path;
        path.moveTo(box.bottomLeft());
        path.lineTo(box.left(), box.top() + r);
        path.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
        path.lineTo(box.right() - r, box.top());
        path.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
        path.lineTo(box.bottomRight());
        path.closeSubpath();
        p.drawPath(path);
    }
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    p.setPen(m_labels);
    const QFontMetricsF metrics(f);
    const double slot = slotWidth();
    for (int i = 0; i < m_bars.size(); ++i) {
        const QRectF box(slot * i, height() - kTaxChartLabelsHigh + 4, slot, kTaxChartLabelsHigh - 4);
        p.drawText(box, Qt::AlignHCenter | Qt::AlignTop, metrics.elidedText(labelAt(m_bars, i), Qt::ElideRight, slot));
    }
}

} // namespace tv

#include "moc_tax_report_bar_chart.cpp"
