#include "core/widgets/ring_chart.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

// The ring painted on a clear 100 × 100 picture (hole 25, ring 18: its middle 34 from the centre).
QImage ringPainted(const QList<RingChart::Section>& sections, qreal gapDegrees)
{
    RingChart chart;
    chart.setGeometry(18, 25, gapDegrees);
    chart.setSections(sections);
    chart.resize(100, 100);
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The pixel at the angle (degrees clockwise from twelve o'clock) and distance from the centre.
QColor ringPixelAt(const QImage& image, qreal degrees, qreal radius)
{
    const qreal a = degrees * M_PI / 180;
    return image.pixelColor(int(50 + radius * std::sin(a)), int(50 - radius * std::cos(a)));
}

TEST(RingChartTest, SectionsFollowTheirValuesClockwiseFromTheTopAroundAnEmptyHole)
{
    const QColor teal(0x00, 0x96, 0x88), red(0xF4, 0x43, 0x36), green(0x4C, 0xAF, 0x50), blue(0x21, 0x96, 0xF3);
    // Three quarters teal, one quarter red; the zero and negative sections take no room.
    const QImage image = ringPainted({{3, teal}, {0, green}, {1, red}, {-2, blue}}, 10);
    struct Probe {
        qreal degrees;
        qreal radius;
        QColor want;
    };
    const Probe probes[] = {
        {45, 34, teal},  {135, 34, teal}, {225, 34, teal}, {315, 34, red},
        {0, 34, Qt::transparent},        // the gap between the last section and the first
        {270, 34, Qt::transparent},      // the gap between teal and red
        {45, 10, Qt::transparent},       // the hole
        {45, 48, Qt::transparent},       // outside the ring
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.degrees);
        SCOPED_TRACE(probe.radius);
        const QColor got = ringPixelAt(image, probe.degrees, probe.radius);
        if (probe.want == Qt::transparent)
            EXPECT_EQ(got.alpha(), 0) << got.name(QColor::HexArgb).toStdString();
        else
            EXPECT_EQ(got.rgb(), probe.want.rgb()) << got.name(QColor::HexArgb).toStdString();
    }
}

TEST(RingChartTest, OneSectionIsAWholeRingAndNoPositiveSectionDrawsNothing)
{
    const QColor violet(0x7C, 0x3A, 0xED);
    const QImage whole = ringPainted({{0, Qt::red}, {5, violet}}, 10);
    for (qreal degrees : {0.0, 90.0, 180.0, 270.0})
        EXPECT_EQ(ringPixelAt(whole, degrees, 34).rgb(), violet.rgb()) << degrees << " has no gap";
    const QImage none = ringPainted({{0, Qt::red}, {-1, violet}}, 2);
    for (int y = 0; y < none.height(); ++y)
        for (int x = 0; x < none.width(); ++x)
            ASSERT_EQ(none.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

} // namespace
} // namespace tv
