/*
 * Builds sheet formats with equal margins and turns an optional format into one with a finite
 * height for printing.
 */
#include "pdf_page_format.h"

#include <cmath>

namespace tv {

namespace {

constexpr double kA4WidthPt = 210 * PdfPageFormat::kPtPerMm;
constexpr double kA4HeightPt = 297 * PdfPageFormat::kPtPerMm;
constexpr double kRollWidthPt = 80 * PdfPageFormat::kPtPerMm;
constexpr double kLetterWidthPt = 612;
constexpr double kLetterHeightPt = 792;

bool usable(double v)
{
    return std::isfinite(v);
}

} // namespace

PdfPageFormat PdfPageFormat::a4WithMargins(double marginPt)
{
    return {kA4WidthPt, kA4HeightPt, marginPt, marginPt, marginPt, marginPt};
}

PdfPageFormat PdfPageFormat::letterWithMargins(double marginPt)
{
    return {kLetterWidthPt, kLetterHeightPt, marginPt, marginPt, marginPt, marginPt};
}

PdfPageFormat sanitizePrintPageFormat(const std::optional<PdfPageFormat>& format, std::optional<double> firstPageHeightPt)
{
    if (!format)
        return PdfPageFormat::a4WithMargins(PdfPageFormat::kDefaultSheetMarginPt);
    const PdfPageFormat& f = *format;
    // An infinite roll height would pass the 20 pt test, so the finite check is what sends it on
    // to the fallback below: an 80 mm roll with a first page of 500 pt becomes about 226.77 x 500.
    if (usable(f.widthPt) && usable(f.heightPt) && f.heightPt > 20)
        return f;
    const double width = usable(f.widthPt) ? f.widthPt : kRollWidthPt;
    double height = kA4HeightPt;
    if (firstPageHeightPt && usable(*firstPageHeightPt) && *firstPageHeightPt > 40)
        height = *firstPageHeightPt;
    // The top, right and bottom margins given are dropped on this path.
    const double m = f.marginLeftPt;
    return {width, height, m, m, m, m};
}

} // namespace tv
