#pragma once
// The line of the hub's analytics card, painted by hand: one line through a series' points in the
// tab's colour with the area below it tinted, no markers, grid or axes, and the points' labels in
// a band under it. A new line moves from the old one in 150 ms; a series without a value that is
// not zero says "No data for this period". Time runs left to right in every language.
#include "features/ledger/services/ledger_totals.h"
#include "features/reports/models/business_overview.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QVariantAnimation;

namespace tv {

class ReportsGraphLineChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 140;
    static constexpr int kLabelBand = 22;
    static inline const QString kNoData = QStringLiteral("No data for this period");

    explicit ReportsGraphLineChart(QWidget* parent = nullptr);

    // The points labelled by the period's rule; the line moves to them.
    void setSeries(const QList<TimeSeriesPoint>& points, ReportPeriod period, const QColor& colour);
    // Until the series is read the chart shows a "…" and no line.
    void setLoading(bool loading);

    bool isLoading() const { return m_loading; }
    const QList<TimeSeriesPoint>& points() const { return m_points; }
    bool showsNoData() const;
    QColor colour() const { return m_colour; }
    // The labels under the line, by position.
    QList<std::pair<int, QString>> shownLabels() const;
    // Where the point ends up, in the widget.
    QPointF pointAt(int index) const;

    QSize sizeHint() const override { return {480, kHeight}; }
    QSize minimumSizeHint() const override { return {120, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF plotArea() const;
    QPointF place(int index, double value) const;
    QList<double> shownValues() const;

    QList<TimeSeriesPoint> m_points;
    ReportPeriod m_period = ReportPeriod::daily;
    QColor m_colour;
    QList<double> m_from;
    QList<double> m_to;
    double m_low = 0;
    double m_high = 1;
    double m_progress = 1;
    bool m_loading = true;
    QVariantAnimation* m_animation;
};

} // namespace tv
