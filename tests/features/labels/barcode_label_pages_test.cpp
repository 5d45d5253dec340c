// Where printed labels go: page sizes, labels per page and their places on thermal rolls,
// continuous rolls and A4 sheets, and how the queue's copies become labels.
#include "features/labels/services/barcode_label_pages.h"

#include "features/labels/models/barcode_label_preset.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

// Checks the page planner on numbers alone, without drawing a PDF. Settings in millimetres and a
// label count go into plan, which returns pages in points with label rectangles, guide rules and
// the index of each page's first label. The table test covers page sizes and the split over pages,
// and later tests cover exact positions, the print format taken from a plan, and the step before
// planning, where queue copies become a list of labels. Expected values are worked out in
// millimetres and converted with this constant, points per millimetre.
constexpr double kPagesMm = 72 / 25.4;

// Starts from the defaults and overrides just the geometry, all in millimetres apart from the
// column count. Zero and negative values go in unchanged, which the edge cases rely on.
BarcodeSettingsModel layout(const QString& mode, double w, double h, int columns, double gx, double gy, double margin)
{
    BarcodeSettingsModel s = BarcodeSettingsModel::defaults(QStringLiteral("biz-1"));
    s.pageMode = mode;
    s.labelWidthMm = w;
    s.labelHeightMm = h;
    s.columnsCount = columns;
    s.horizontalGapMm = gx;
    s.verticalGapMm = gy;
    s.pageMarginMm = margin;
    return s;
}

BarcodeSettingsModel preset(const char* id)
{
    // The lookup is dereferenced directly, so the id must name an existing preset.
    return BarcodeSettingsModel::defaults(QStringLiteral("biz-1")).applyPreset(*BarcodeLabelPreset::find(QString::fromLatin1(id)));
}

double inMm(double pt)
{
    return pt / kPagesMm;
}

TEST(BarcodeLabelPages, PageSizesAndLabelsPerPage)
{
    struct Page {
        double widthMm;
        double heightMm;
        int labels;
    };
    struct Case {
        const char* what;
        BarcodeSettingsModel settings;
        int labels;
        QList<Page> pages;
    };
    // Sizes add up from margins, labels and gaps. Two 50 mm thermal columns take 2 + 50 + 2 + 50 +
    // 2 = 106 mm. Seventeen receipt tags take 17 x 40 + 16 x 4 + 2 x 2 margin + 4 tail = 752 mm.
    // The 41st label of the 40-row case is alone on its page: 10 + 4 = 14 mm is raised to the
    // width plus 8, 38 mm. On A4 with 6 mm margins, eight 33.9 mm rows with 1.5 mm gaps need 281.7
    // of the 285 mm available, and a ninth would not fit.
    const Case cases[] = {
        {"thermal, one column: as long as wide plus 8 mm, not 34 mm", layout("thermal_roll", 50, 30, 1, 2, 2, 2), 3,
         {{54, 62, 1}, {54, 62, 1}, {54, 62, 1}}},
        {"thermal, two columns: rows of two, the page as small as the row", layout("thermal_roll", 50, 30, 2, 2, 2, 2), 5,
         {{106, 34, 2}, {106, 34, 2}, {106, 34, 1}}},
        {"thermal: at most three columns", layout("thermal_roll", 30, 20, 5, 2, 2, 1), 4, {{96, 22, 3}, {96, 22, 1}}},
        {"thermal: no columns is one", layout("thermal_roll", 50, 30, 0, 2, 2, 2), 1, {{54, 62, 1}}},
        {"dynamic receipt tag: 17 rows a page, then the rest", preset("80mm_receipt_tag"), 20, {{72, 752, 17}, {72, 136, 3}}},
        {"dynamic, one small label: raised to 20 mm, then to its width plus 8 mm", layout("dynamic_roll", 20, 10, 1, 2, 2, 0), 1,
         {{20, 28, 1}}},
        {"dynamic, two columns: rows of two", preset("80mm_2up_dynamic_roll"), 5, {{71, 3 * 24 + 2 * 3 + 3 + 4, 5}}},
        {"dynamic: at most 40 rows a page", layout("dynamic_roll", 30, 10, 1, 2, 1, 0), 41, {{30, 40 * 10 + 39 + 4, 40}, {30, 38, 1}}},
        {"dynamic: a page runs 900 mm at most", layout("dynamic_roll", 30, 800, 1, 2, 0, 60), 1, {{150, 900, 1}}},
        {"A4, 24 labels (3 x 8) a sheet", preset("a4_24"), 30, {{210, 297, 24}, {210, 297, 6}}},
        {"A4, 84-label preset: 4 across, at most 14 rows", preset("a4_84"), 60, {{210, 297, 56}, {210, 297, 4}}},
        {"A4, no columns set: 63.5 mm labels fit 3 across", layout("a4_sheet", 63.5, 33.9, 0, 2.5, 1.5, 6), 25,
         {{210, 297, 24}, {210, 297, 1}}},
        {"A4, no columns set: at most 6 fitted, at most 14 rows", layout("a4_sheet", 20, 10, 0, 1, 1, 5), 85,
         {{210, 297, 84}, {210, 297, 1}}},
        {"any other page mode is an A4 sheet", layout("sticker_book", 48, 26.5, 4, 2, 1.5, 6), 40, {{210, 297, 40}}},
        {"no labels: no pages", preset("a4_24"), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BarcodeLabelPagePlan plan = BarcodeLabelPages::plan(c.labels, c.settings);
        // Stops on a wrong page count, since the loop indexes both lists by the same number.
        ASSERT_EQ(plan.pages.size(), c.pages.size());
        int first = 0;
        for (qsizetype i = 0; i < plan.pages.size(); ++i) {
            SCOPED_TRACE(i);
            const BarcodeLabelPage& page = plan.pages[i];
            EXPECT_NEAR(inMm(page.sizePt.width()), c.pages[i].widthMm, 1e-9);
            EXPECT_NEAR(inMm(page.sizePt.height()), c.pages[i].heightMm, 1e-9);
            EXPECT_EQ(page.labels.size(), c.pages[i].labels);
            // Pages must continue the numbering without gaps or repeats: 20 receipt tags start
            // their two pages at labels 0 and 17.
            EXPECT_EQ(page.firstLabel, first);
            EXPECT_DOUBLE_EQ(page.marginPt, c.settings.pageMarginMm * kPagesMm);
            first += int(page.labels.size());
        }
        EXPECT_EQ(plan.labelCount(), c.labels);
    }
}

TEST(BarcodeLabelPages, ExactPointSizes)
{
    const BarcodeLabelPagePlan sheet = BarcodeLabelPages::plan(1, preset("a4_24"));
    EXPECT_DOUBLE_EQ(sheet.pages[0].sizePt.width(), 595.2755905511812);
    EXPECT_DOUBLE_EQ(sheet.pages[0].sizePt.height(), 841.8897637795275);
    // One tag needs only 40 + 2 x 2 + 4 = 48 mm, so the minimum length decides: 72 + 8 = 80 mm.
    const BarcodeLabelPagePlan roll = BarcodeLabelPages::plan(1, preset("80mm_receipt_tag"));
    // 72 mm wide, at least 8 mm (22.677 pt) longer than wide.
    EXPECT_NEAR(roll.pages[0].sizePt.width(), 204.09448818897638, 1e-9);
    EXPECT_NEAR(roll.pages[0].sizePt.height(), 204.09448818897638 + 22.67716535433071, 1e-9);
}

// Each label's rectangle: left-aligned rows gx apart from the margin, rows h + gy apart; a
// continuous roll's guide rule runs across the page in the middle of each gap between rows.
TEST(BarcodeLabelPages, PlacesLabelsAndRules)
{
    {
        SCOPED_TRACE("thermal two-up");
        const BarcodeLabelPagePlan plan = BarcodeLabelPages::plan(2, layout("thermal_roll", 50, 30, 2, 2, 2, 2));
        EXPECT_EQ(plan.pages[0].labels[0], QRectF(2 * kPagesMm, 2 * kPagesMm, 50 * kPagesMm, 30 * kPagesMm));
        // The second column starts after the margin, one label and one gap: 2 + 50 + 2 = 54 mm.
        EXPECT_EQ(plan.pages[0].labels[1], QRectF(54 * kPagesMm, 2 * kPagesMm, 50 * kPagesMm, 30 * kPagesMm));
        EXPECT_TRUE(plan.pages[0].rules.isEmpty());
        EXPECT_FALSE(plan.framedLabels);
    }
    {
        SCOPED_TRACE("dynamic receipt tag");
        const BarcodeLabelPagePlan plan = BarcodeLabelPages::plan(20, preset("80mm_receipt_tag"));
        const BarcodeLabelPage& first = plan.pages[0];
        EXPECT_EQ(first.labels[1], QRectF(2 * kPagesMm, (2 + 44) * kPagesMm, 68 * kPagesMm, 40 * kPagesMm));
        // Rules lie between rows and not after the last one, so 17 rows have 16 and the three rows
        // of the second page have 2.
        ASSERT_EQ(first.rules.size(), 16);
        // Margin, first label, then half of the 4 mm gap: 44 mm from the top. The rule spans the
        // page between its side margins, from 2 to 72 - 2 = 70 mm.
        EXPECT_NEAR(inMm(first.rules[0].y1()), 2 + 40 + 2, 1e-9);
        EXPECT_NEAR(inMm(first.rules[0].x1()), 2, 1e-9);
        EXPECT_NEAR(inMm(first.rules[0].x2()), 70, 1e-9);
        EXPECT_EQ(plan.pages[1].rules.size(), 2);
        EXPECT_FALSE(plan.framedLabels);
    }
    {
        SCOPED_TRACE("A4 24 a sheet, framed");
        const BarcodeLabelPagePlan plan = BarcodeLabelPages::plan(24, preset("a4_24"));
        const BarcodeLabelPage& page = plan.pages[0];
        EXPECT_TRUE(plan.framedLabels);
        EXPECT_TRUE(page.rules.isEmpty());
        // Columns repeat every 63.5 + 2.5 = 66 mm and rows every 33.9 + 1.5 = 35.4 mm. Label 2
        // ends the first row of three, and label 3 starts the next row back at the margin.
        EXPECT_EQ(page.labels[2].topLeft(), QPointF((6 + 2 * 66) * kPagesMm, 6 * kPagesMm));
        EXPECT_EQ(page.labels[3].topLeft(), QPointF(6 * kPagesMm, (6 + 35.4) * kPagesMm));
        EXPECT_NEAR(inMm(page.labels[23].bottom()), 6 + 7 * 35.4 + 33.9, 1e-9);
    }
    {
        // More columns than fit across would wrap below the last row and off the sheet: they
        // go onto the next sheet instead.
        SCOPED_TRACE("A4, more columns than fit");
        // Five columns would need 5 x 63.5 + 4 x 2.5 = 327.5 mm where 198 mm are free. Three fit,
        // so a sheet holds 3 x 8 = 24 labels and the other six move to the second.
        const BarcodeLabelPagePlan plan = BarcodeLabelPages::plan(30, layout("a4_sheet", 63.5, 33.9, 5, 2.5, 1.5, 6));
        ASSERT_EQ(plan.pages.size(), 2);
        EXPECT_EQ(plan.pages[0].labels.size(), 24);
        for (const QRectF& label : plan.pages[0].labels) {
            EXPECT_LE(label.right(), (210 - 6) * kPagesMm + 1e-9);
            EXPECT_LE(label.bottom(), (297 - 6) * kPagesMm + 1e-9);
        }
    }
}

TEST(BarcodeLabelPages, PrintFormatIsTheFirstPageOrAnEndlessRoll)
{
    // The two pages differ in length, 752 and 136 mm, and the format follows the first.
    const PdfPageFormat tag = BarcodeLabelPages::plan(20, preset("80mm_receipt_tag")).printFormat();
    EXPECT_NEAR(tag.widthPt, 72 * kPagesMm, 1e-9);
    EXPECT_NEAR(tag.heightPt, 752 * kPagesMm, 1e-9);
    for (const double margin : {tag.marginLeftPt, tag.marginTopPt, tag.marginRightPt, tag.marginBottomPt})
        EXPECT_NEAR(margin, 2 * kPagesMm, 1e-9);
    // Without pages there is nothing to measure, so the format falls back to an 80 mm roll of
    // infinite height with 5 mm margins, whatever the preset's own 72 mm width and 2 mm margin
    // say.
    const PdfPageFormat none = BarcodeLabelPages::plan(0, preset("80mm_receipt_tag")).printFormat();
    EXPECT_NEAR(none.widthPt, 226.7716535433071, 1e-9);
    EXPECT_TRUE(std::isinf(none.heightPt));
    EXPECT_NEAR(none.marginLeftPt, 5 * kPagesMm, 1e-9);
    EXPECT_EQ(none.marginLeftPt, none.marginTopPt);
    EXPECT_EQ(none.marginRightPt, none.marginBottomPt);
}

TEST(BarcodeLabelPages, CopiesBecomeLabelsInQueueOrder)
{
    auto entry = [](const char* id, int copies) {
        BarcodePrintQueueItem item;
        item.product.id = QString::fromLatin1(id);
        item.copies = copies;
        return item;
    };
    // The result holds queue positions, one per label. Zero and negative copies still give one
    // label and 1000 is cut to 500, so these four entries make 504.
    const QList<int> order = BarcodeLabelPages::labelOrder({entry("none", 0), entry("two", 2), entry("negative", -4), entry("many", 1000)});
    ASSERT_EQ(order.size(), 1 + 2 + 1 + 500);
    EXPECT_EQ(order.mid(0, 4), (QList<int>{0, 1, 1, 2}));
    EXPECT_EQ(order.count(3), 500);
    EXPECT_TRUE(BarcodeLabelPages::labelOrder({}).isEmpty());
}

TEST(BarcodeLabelPages, SizesBelowAnyLabelStillGivePages)
{
    // A hand-edited row with no size or negative gaps still lays out on real pages.
    const BarcodeLabelPagePlan plan = BarcodeLabelPages::plan(3, layout("thermal_roll", 0, -5, 2, -2, -2, -1));
    // The two columns survive the bad sizes: three labels fill one row of two and start another
    // page.
    ASSERT_EQ(plan.pages.size(), 2);
    EXPECT_GT(plan.pages[0].sizePt.width(), 0);
    EXPECT_GT(plan.pages[0].sizePt.height(), 0);
}

} // namespace
} // namespace tv
