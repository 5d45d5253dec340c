/*
 * Checks the numbers and text behind the onboarding drawings, and the slide list. The showcase
 * functions tested here take a progress value or a drawing size and return strings, numbers or
 * geometry, so they can be checked without a window or a running animation. Tables of inputs are
 * compared with expected results, and the last test reads the fixed slides through their
 * accessors.
 */
#include "features/onboarding/models/onboarding_slide.h"
#include "features/onboarding/models/showcase_figures.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

using namespace showcase;

TEST(ShowcaseFigures, TheMovingFiguresFollowThePulse)
{
    // The expected figures lie on straight lines between t = 0 and t = 1. At 0.3333 the ledger is
    // 138500 + 4350 * 0.3333 = 139949.855 and must read 139,950, so it is rounded, not cut off.
    struct Row {
        double t;
        const char* ledger;
        const char* profit;
        const char* growth;
    };
    const Row rows[] = {
        {0.0, "Rs. 138,500", "+ Rs. 82400 Net", "+18%"},
        {0.5, "Rs. 140,675", "+ Rs. 85500 Net", "+23%"},
        {1.0, "Rs. 142,850", "+ Rs. 88600 Net", "+28%"},
        {0.3333, "Rs. 139,950", "+ Rs. 84466 Net", "+21%"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        EXPECT_EQ(ledgerTotal(row.t), QString::fromUtf8(row.ledger)) << "whole rupees, always grouped";
        EXPECT_EQ(profitFigure(row.t), QString::fromUtf8(row.profit)) << "never grouped";
        EXPECT_EQ(growthChip(row.t), QString::fromUtf8(row.growth));
    }
    // Commas go in by threes from the right, and the first one appears at four digits.
    EXPECT_EQ(groupedRupees(999), "999");
    EXPECT_EQ(groupedRupees(1000), "1,000");
    EXPECT_EQ(groupedRupees(1234567), "1,234,567");
    EXPECT_EQ(ledgerRowOffsets(0), QList<double>({4, 0, 2}));
    EXPECT_EQ(ledgerRowOffsets(1), QList<double>({0, 3, 0}));
    EXPECT_EQ(scanLineTop(0), 10);
    EXPECT_EQ(scanLineTop(1), 78);
    EXPECT_NEAR(easeInOut(0.5), 0.5, 1e-3);
    EXPECT_NEAR(easeOutCubic(0.5), 0.875, 0.02);
}

TEST(ShowcaseFigures, TheBarcodeStopsBeforeTheRightMargin)
{
    // With width 17 the limit is 9, so the bar at 8 is drawn; with 16 the limit is 8 and the
    // strict comparison drops it.
    struct Row {
        double width;
        int bars;
    };
    // The fifteen bars end at 90.5; a bar is drawn only when it starts before width - 8.
    for (const Row row : {Row{200, 15}, Row{98.5, 15}, Row{40, 5}, Row{17, 1}, Row{16, 0}, Row{10, 0}}) {
        SCOPED_TRACE(row.width);
        const QList<QRectF> bars = barcodeBars(QSizeF(row.width, 56));
        ASSERT_EQ(bars.size(), row.bars);
        for (const QRectF& bar : bars) {
            EXPECT_LT(bar.left(), row.width - 8);
            EXPECT_EQ(bar.top(), 6);
            EXPECT_EQ(bar.bottom(), 50);
        }
    }
    const QList<QRectF> all = barcodeBars(QSizeF(200, 56));
    EXPECT_EQ(all[0], QRectF(8, 6, 3, 44));
    EXPECT_EQ(all[1].left(), 14.5) << "3 wide, then a gap of 3.5 after an even bar";
    EXPECT_EQ(all[2].left(), 18.5) << "1.5 wide, then a gap of 2.5 after an odd bar";
}

TEST(ShowcaseFigures, WeekdayBarsGrowWithProgressAndKeepTheirLabels)
{
    const QList<SparkBar> none = sparkBars(QSizeF(350, 112), 0);
    ASSERT_EQ(none.size(), 7);
    QStringList days;
    for (const SparkBar& b : none) {
        EXPECT_EQ(b.bar.height(), 0);
        days << b.day;
    }
    EXPECT_EQ(days, QStringList({"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}));
    EXPECT_TRUE(none.last().today);
    EXPECT_FALSE(none.first().today);

    // Height 112 less 18 puts the baseline at 94, and the labels start 4 below it. A seventh of
    // 350 is a slot of 50, whose centre is 25.
    const QList<SparkBar> full = sparkBars(QSizeF(350, 112), 1);
    EXPECT_DOUBLE_EQ(full.last().bar.height(), 0.96 * (94 - 10));
    EXPECT_DOUBLE_EQ(full.last().bar.bottom(), 94) << "on the baseline, 18 above the bottom";
    EXPECT_DOUBLE_EQ(full.first().labelTop.y(), 98);
    EXPECT_DOUBLE_EQ(full[0].bar.center().x(), 25) << "centred in its slot of a seventh";
    EXPECT_DOUBLE_EQ(full[0].bar.width(), 24);
    EXPECT_DOUBLE_EQ(sparkBars(QSizeF(140, 112), 1)[0].bar.width(), 14) << "never thinner than 14";
    EXPECT_DOUBLE_EQ(sparkBars(QSizeF(700, 112), 1)[0].bar.width(), 28) << "never wider than 28";
}

TEST(ShowcaseFigures, PacketsTravelAThirdApartAndWrapAround)
{
    const QSizeF bridge(44, 30);
    struct Row {
        double phase;
        QList<double> xs;
    };
    const Row rows[] = {
        {0, {4, 16, 28}},
        {0.5, {22, 34, 10}},
        {0.99, {4 + 0.99 * 36, 4 + (1.3233333333 - 1) * 36, 4 + (1.6566666667 - 1) * 36}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.phase);
        // A dot's x is 4 + 36 * the fraction of (phase + i/3), where 36 is the width 44 less 4 on
        // both sides. At phase 0.5 the third dot has 1.1667, wraps to 0.1667 and lands on 10.
        const QList<QPointF> dots = packetDots(bridge, row.phase);
        ASSERT_EQ(dots.size(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(dots[i].x(), row.xs[i], 1e-6);
            EXPECT_EQ(dots[i].y(), 15);
        }
    }
}

TEST(OnboardingSlides, FiveSlidesEachWithTwoTitleLinesAndThreeBullets)
{
    ASSERT_EQ(OnboardingSlides::all().size(), OnboardingSlides::kCount);
    for (int i = 0; i < OnboardingSlides::kCount; ++i) {
        SCOPED_TRACE(i);
        const OnboardingSlideSpec& s = OnboardingSlides::at(i);
        EXPECT_TRUE(s.tagLine.startsWith(QStringLiteral("0%1  •  ").arg(i + 1)));
        EXPECT_EQ(s.title.count(u'\n'), 1);
        EXPECT_EQ(s.bullets.size(), 3);
        EXPECT_LT(s.gradientStart.lightness(), 100) << "a dark gradient under white text";
    }
    EXPECT_TRUE(OnboardingSlides::at(4).body.contains(QStringLiteral("Talvoro\u2014protected")));
    // An index past the end gives the last slide. Comparing addresses shows that it is the same
    // stored object, not an equal copy.
    EXPECT_EQ(&OnboardingSlides::at(9), &OnboardingSlides::at(4));
}

} // namespace
} // namespace tv
