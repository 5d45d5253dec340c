#pragma once
// The months' tax as bars, painted by hand: one bar per month in the report's order, its height
// the month's tax, rounded at the top, and under each the first word of the month's label ("Jan").
// No grid, no border, no other labels. Months run left to right in every language.
#include "core/utils/money.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace tv {

class TaxReportBarChart : public QWidget {
    Q_OBJECT
public:
    struct Bar {
        QString label;
        Money tax{};
        bool operator==(const Bar&) const = default;
    };

    static constexpr int kHeight = 200;
    static constexpr int kBarWidth = 20;

    explicit TaxReportBarChart(QWidget* parent = nullptr);

    void setBars(QList<Bar> bars);
    const QList<Bar>& bars() const { return m_bars; }
    void setColours(QColor bar, QColor labels);

    // The text under a position: the first word of that bar's label; none for a position outside
    // the bars.
    static QString labelAt(const QList<Bar>& bars, int position);
    // The bar's box in the widget.
    QRectF barRect(int index) const;

    QSize sizeHint() const override { return {480, kHeight}; }
    QSize minimumSizeHint() const override { return {120, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double slotWidth() const;

    QList<Bar> m_bars;
    QColor m_bar{0x10, 0xB9, 0x81};
    QColor m_labels{0x6B, 0x72, 0x80};
};

} // namespace tv
