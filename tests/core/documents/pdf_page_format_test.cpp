/*
 * Checks how a requested page format is made usable for printing: a missing format gets a default,
 * and an infinite or too small measure is replaced, while a usable format passes through
 * untouched.
 */
#include "core/documents/pdf_page_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace tv {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Points per millimetre, about 2.8346, so the 210 mm width of A4 is 595.2756 points.
constexpr double kMm = 72.0 / 25.4;

TEST(PdfPageFormatTest, SanitisingForThePrintService)
{
    struct Case {
        const char* name;
        std::optional<PdfPageFormat> format;
        std::optional<double> firstPage;
        PdfPageFormat expected;
    };
    const PdfPageFormat roll{80 * kMm, kInf, 5, 1, 2, 3};
    // A repaired page also gets even margins: the roll's 5, 1, 2, 3 become 5 on all sides. An
    // infinite width replaces the finite 300 height as well, with 297 mm.
    const Case cases[] = {
        {"no format: A4 with 2 cm margins", std::nullopt, 400, {595.2756, 841.8898, 56.6929, 56.6929, 56.6929, 56.6929}},
        {"a roll of unknown length takes the first page's height", roll, 400, {80 * kMm, 400, 5, 5, 5, 5}},
        {"an infinite width becomes 80 mm", PdfPageFormat{kInf, 300, 4, 4, 4, 4}, std::nullopt, {80 * kMm, 297 * kMm, 4, 4, 4, 4}},
        {"20 pt high is unusable", PdfPageFormat{100, 20, 3, 0, 0, 0}, std::nullopt, {100, 297 * kMm, 3, 3, 3, 3}},
        {"21 pt passes unchanged", PdfPageFormat{100, 21, 3, 1, 1, 1}, std::nullopt, {100, 21, 3, 1, 1, 1}},
        {"a first page of 40 pt or less is no guide", roll, 40, {80 * kMm, 297 * kMm, 5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        // Tolerances are needed because the A4 figures are rounded to four decimals.
        const PdfPageFormat got = sanitizePrintPageFormat(c.format, c.firstPage);
        EXPECT_NEAR(got.widthPt, c.expected.widthPt, 1e-3) << c.name;
        EXPECT_NEAR(got.heightPt, c.expected.heightPt, 1e-3) << c.name;
        EXPECT_NEAR(got.marginLeftPt, c.expected.marginLeftPt, 1e-3) << c.name;
        EXPECT_NEAR(got.marginTopPt, c.expected.marginTopPt, 1e-3) << c.name;
        EXPECT_NEAR(got.marginRightPt, c.expected.marginRightPt, 1e-3) << c.name;
        EXPECT_NEAR(got.marginBottomPt, c.expected.marginBottomPt, 1e-3) << c.name;
    }
}

} // namespace
} // namespace tv
