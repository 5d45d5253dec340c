// The desktop home's sales line: a curve that never swings past its points, which buckets carry
// a label, the tooltip of the nearest point under the mouse, and the waiting state.
#include "features/dashboard/widgets/desktop_sales_chart.h"
#include "ui/core/widgets/kit_test.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <cmath>

namespace tv {
namespace {

class SalesChartTest : public test::KitTest {};

DashboardChartSeries series(const QStringList& labels, const QList<qint64>& rupees)
{
    DashboardChartSeries s;
    s.labels = labels;
    for (qint64 r : rupees) {
        s.amounts << Money::fromRupees(r);
        s.total += Money::fromRupees(r);
    }
    s.maxY = 2000;
    return s;
}

void hover(QWidget& w, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

TEST_F(SalesChartTest, TheCurveStaysBetweenItsNeighbouringPoints)
{
    const QList<QList<QPointF>> shapes = {
        {{0, 100}, {50, 0}, {100, 0}, {150, 100}, {200, 40}, {250, 100}},  // a peak, a plateau, a dip
        {{0, 100}, {40, 10}, {80, 9}, {120, 100}},                          // a steep rise after a near-flat stretch
        {{0, 50}, {30, 50}, {60, 50}},                                      // flat
        {{0, 0}, {10, 100}, {20, 0}, {30, 100}, {40, 0}},                   // zig-zag
    };
    for (const QList<QPointF>& points : shapes) {
        SCOPED_TRACE(points.size());
        const QPainterPath path = DesktopSalesChart::smoothPath(points);
        ASSERT_EQ(path.elementCount(), 1 + 3 * (points.size() - 1));
        for (int seg = 0; seg + 1 < points.size(); ++seg) {
            const double low = std::min(points[seg].y(), points[seg + 1].y());
            const double high = std::max(points[seg].y(), points[seg + 1].y());
            // A cubic piece lies inside the hull of its control points: keeping those between
            // the two ends keeps the curve there.
            for (int k = 1; k <= 3; ++k) {
                const QPainterPath::Element e = path.elementAt(1 + 3 * seg + k - 1);
                EXPECT_GE(e.y, low - 1e-9) << "segment " << seg;
                EXPECT_LE(e.y, high + 1e-9) << "segment " << seg;
            }
            EXPECT_EQ(QPointF(path.elementAt(3 * (seg + 1)).x, path.elementAt(3 * (seg + 1)).y), points[seg + 1]);
        }
    }
    EXPECT_EQ(DesktopSalesChart::smoothPath({}).elementCount(), 0);
    EXPECT_EQ(DesktopSalesChart::smoothPath({{3, 4}}).elementCount(), 1);
}

TEST_F(SalesChartTest, EveryBucketIsLabelledUnderNineAndEverySecondFromNine)
{
    struct Row {
        int count;
        QList<int> labelled;
    };
    const Row rows[] = {
        {6, {0, 1, 2, 3, 4, 5}},
        {7, {0, 1, 2, 3, 4, 5, 6}},
        {8, {0, 1, 2, 3, 4, 5, 6, 7}},
        {9, {0, 2, 4, 6, 8}},
        {12, {0, 2, 4, 6, 8, 10}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        QList<int> labelled;
        for (int i = -1; i <= r.count; ++i)
            if (DesktopSalesChart::labelShownAt(i, r.count))
                labelled << i;
        EXPECT_EQ(labelled, r.labelled);
    }
}

TEST_F(SalesChartTest, ANarrowChartLeavesOutTheLabelsThatWouldRunIntoEachOther)
{
    DesktopSalesChart chart;
    chart.setSeries(series({"1-5 Dec", "6-10 Dec", "11-15 Dec", "16-20 Dec", "21-25 Dec", "26-31 Dec"}, {1, 2, 3, 4, 5, 6}));
    chart.resize(600, 185);
    EXPECT_EQ(chart.shownLabels().size(), 6);
    chart.resize(200, 185);
    const QStringList narrow = chart.shownLabels();
    EXPECT_LT(narrow.size(), 6);
    EXPECT_GE(narrow.size(), 2);
    EXPECT_EQ(narrow.first(), "1-5 Dec") << "the first bucket keeps its label";
}

TEST_F(SalesChartTest, TheNearestPointWithinTenPixelsShowsItsLabelAndAmount)
{
    DesktopSalesChart chart;
    chart.resize(600, 185);
    chart.show();
    chart.setSeries(series({"1 Dec", "2 Dec", "3 Dec", "4 Dec", "5 Dec", "6 Dec", "7 Dec"}, {0, 500, 1250, 800, 0, 0, 300}));
    ASSERT_TRUE(test::waitUntil([] { return true; }));
    EXPECT_TRUE(chart.tooltipLines().isEmpty());

    const QPointF third = chart.pointAt(2);
    hover(chart, third + QPointF(6, 6));
    EXPECT_EQ(chart.hoveredIndex(), 2);
    EXPECT_EQ(chart.tooltipLines(), QStringList({"3 Dec", "Rs. 1,250"}));
    // Out of reach of every point: no tooltip.
    hover(chart, third + QPointF(0, 40));
    EXPECT_TRUE(chart.tooltipLines().isEmpty());
    // Between two points, the nearer one.
    const QPointF last = chart.pointAt(6);
    hover(chart, last + QPointF(-7, 0));
    EXPECT_EQ(chart.tooltipLines(), QStringList({"7 Dec", "Rs. 300"}));
    EXPECT_EQ(chart.nearestPoint(last + QPointF(-10.5, 0)), std::nullopt);

    // The dots sit inside the chart, the highest below its top and zero on its floor.
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(chart.rect().contains(chart.pointAt(i).toPoint())) << i;
    }
    EXPECT_LT(chart.pointAt(2).y(), chart.pointAt(1).y());
    EXPECT_DOUBLE_EQ(chart.pointAt(0).y(), chart.pointAt(4).y());

    // Waiting for the figures: nothing to point at.
    chart.setLoading(true);
    hover(chart, third);
    EXPECT_TRUE(chart.tooltipLines().isEmpty());
}

TEST_F(SalesChartTest, ALineAboveTheAxisTopStaysInside)
{
    DesktopSalesChart chart;
    chart.resize(400, 185);
    chart.show();
    DashboardChartSeries s = series({"Jan", "Feb"}, {5000, 100});
    s.maxY = 100; // an axis top that was never raised
    chart.setSeries(s);
    EXPECT_GE(chart.pointAt(0).y(), 0);
    EXPECT_TRUE(chart.rect().contains(chart.pointAt(0).toPoint()));
}

} // namespace
} // namespace tv
