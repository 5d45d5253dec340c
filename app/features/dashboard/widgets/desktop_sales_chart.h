#pragma once
// The sales line of the desktop home's "Sales Overview" card, painted by hand: one smooth curve
// through the bucket amounts that never swings past them, a ringed dot on every bucket, a fading
// fill under the line, horizontal grid lines, the buckets' labels under it and, under the mouse,
// the nearest bucket's label and amount. Time runs left to right in every language.
#include "features/dashboard/models/dashboard_chart_series.h"

#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>

#include <optional>

class QVariantAnimation;

namespace tv {

class DesktopSalesChart : public QWidget {
    Q_OBJECT
public:
    explicit DesktopSalesChart(QWidget* parent = nullptr);

    // Moves the line to the new amounts in 150 ms.
    void setSeries(const DashboardChartSeries& series);
    const DashboardChartSeries& series() const { return m_series; }
    // Until the first figures are in the chart shows its frame and says so, with no line at all.
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    void setDark(bool dark);
    void setCurrencySymbol(const QString& symbol);

    // Every bucket has its label under a short series; a long one labels every second bucket.
    static bool labelShownAt(int index, int count);
    // The labels drawn under the chart: those of the rule that fit beside each other.
    QStringList shownLabels() const;

    // A curve through the points, rising and falling only where they do (monotone cubic): no
    // bulge above the highest point or below the lowest of any two neighbours.
    static QPainterPath smoothPath(const QList<QPointF>& points);

    // Where the bucket's dot ends up, in the widget.
    QPointF pointAt(int index) const;
    // The bucket whose dot is nearest to the position, when it is within the radius.
    std::optional<int> nearestPoint(const QPointF& position, double radius = 10) const;
    // The two lines of the tooltip shown under the mouse: the label and the amount; none when the
    // mouse is near no dot.
    QStringList tooltipLines() const;
    std::optional<int> hoveredIndex() const { return m_hovered; }

    QSize sizeHint() const override { return {480, 185}; }
    QSize minimumSizeHint() const override { return {120, 185}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF plotArea() const;
    double top() const;
    QPointF place(int index, double value) const;
    QList<double> shownValues() const;
    // Where each drawn label goes along the chart's width, by bucket.
    QList<std::pair<int, QRectF>> labelBoxes() const;

    DashboardChartSeries m_series;
    QList<double> m_from;
    QList<double> m_to;
    double m_progress = 1;
    QVariantAnimation* m_animation;
    bool m_loading = false;
    bool m_dark = false;
    QString m_symbol = QStringLiteral("Rs.");
    std::optional<int> m_hovered;
};

} // namespace tv
